#include "py.h"

#include <cstring>

namespace zavlek::py {

PyObject* panic_type() noexcept {
  // Created once; a race under the interpreter lock cannot happen here since
  // no Python code runs between the check and the store.
  static PyObject* type = nullptr;
  if (type == nullptr) {
    type = PyErr_NewExceptionWithDoc(
        "zavlek.PanicException",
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

static bool is_ascii(const char* p, std::size_t n) noexcept {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < n; ++i) {
    if (static_cast<unsigned char>(p[i]) & 0x80) return false;
  }
  return true;
}

PyObject* new_str(std::string_view text) {
  const auto n = static_cast<Py_ssize_t>(text.size());
  if (is_ascii(text.data(), text.size())) {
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

bool valid_utf8(std::string_view text) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;  // overlong
      if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;  // overlong
      if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    if (n - i < len) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

void raise_text(PyObject* type, std::string_view message) {
  Ref text = Ref::steal(PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "replace"));
  if (!text) raise();
  PyErr_SetObject(type, text.get());
  raise();
}

}  // namespace zavlek::py
