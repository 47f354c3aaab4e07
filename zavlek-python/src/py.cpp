#include "py.h"

#include <cstring>

#include "base/utf8.h"

namespace zavlek::py {

PyObject* panic_type() noexcept {
  // Created once; a race under the interpreter lock cannot happen here since
  // no Python code runs between the check and the store.
  static PyObject* type = nullptr;
  if (type == nullptr) {
    type = PyErr_NewExceptionWithDoc("zavlek.PanicException",
                                     "An internal fault of the zavlek native module. It derives from "
                                     "BaseException so that it is not swallowed by `except Exception`.",
                                     PyExc_BaseException, nullptr);
  }
  return type;
}

void set_panic(const char* what) noexcept {
  PyObject* type = panic_type();
  if (type == nullptr) return;  // the creation failure is the exception set
  PyObject* message = PyUnicode_DecodeUTF8(what, static_cast<Py_ssize_t>(std::strlen(what)), "replace");
  if (message == nullptr) return;
  PyErr_SetObject(type, message);
  Py_DECREF(message);
}

Ref if_present(PyObject* result, PyObject* absent) {
  if (result == nullptr) {
    if (!PyErr_ExceptionMatches(absent)) raise();
    PyErr_Clear();
  }
  return Ref::steal(result);
}

// --- Texts --------------------------------------------------------------------

std::string_view utf8(PyObject* s) {
  Py_ssize_t size = 0;
  const char* data = PyUnicode_AsUTF8AndSize(s, &size);
  if (data == nullptr) raise();
  return {data, static_cast<std::size_t>(size)};
}

PyObject* new_str(std::string_view text) {
  const auto n = static_cast<Py_ssize_t>(text.size());
  if (base::is_ascii(text)) {
    // Filling a new compact ASCII string in place is several times cheaper
    // under PyPy than any of the decoding calls.
    PyObject* s = check(PyUnicode_New(n, 127));
    // An empty view may have no data pointer at all, which memcpy may not take.
    if (n != 0) std::memcpy(PyUnicode_1BYTE_DATA(s), text.data(), text.size());
    return s;
  }
  return check(PyUnicode_DecodeUTF8(text.data(), n, nullptr));
}

PyObject* interned(std::string_view text) {
  PyObject* s = new_str(text);
  PyUnicode_InternInPlace(&s);
  if (s == nullptr) raise();
  return s;
}

void raise_text(PyObject* type, std::string_view message) {
  Ref text = Ref::steal(PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "replace"));
  if (!text) raise();
  PyErr_SetObject(type, text.get());
  raise();
}

}  // namespace zavlek::py
