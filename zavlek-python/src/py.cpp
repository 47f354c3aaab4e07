#include "py.h"

#include "base/utf8.h"

#include <cstring>
#include <stdexcept>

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

PyObject* interpreted_function(const char* source, const char* name,
                               std::initializer_list<std::pair<const char*, PyObject*>> bindings) {
  Ref globals = Ref::checked(PyDict_New());
  Ref no_builtins = Ref::checked(PyDict_New());
  check_rc(PyDict_SetItemString(globals.get(), "__builtins__", no_builtins.get()));
  for (const auto& [key, value] : bindings) check_rc(PyDict_SetItemString(globals.get(), key, value));
  Ref ran = Ref::checked(PyRun_String(source, Py_file_input, globals.get(), globals.get()));
  PyObject* function = PyDict_GetItemString(globals.get(), name);
  if (function == nullptr) throw std::logic_error(std::string("interpreted code lacks its function ") + name);
  return new_ref(function);
}

namespace {
// PyPy's PyErr_CheckSignals runs no handler; the interpreter runs them
// whenever it runs interpreted code, so a call of an empty function does.
PyObject* run_handlers = nullptr;
}  // namespace

void prepare_check_signals() {
#ifdef PYPY_VERSION
  if (run_handlers == nullptr) run_handlers = interpreted_function("def run_handlers():\n    pass\n", "run_handlers");
#endif
}

void check_signals() {
  check_rc(PyErr_CheckSignals());
  if (run_handlers != nullptr) Ref::checked(PyObject_CallNoArgs(run_handlers));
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

// --- Errors with fixed texts -----------------------------------------------------

std::string type_qualname(PyObject* obj) {
  PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(obj));
  Ref name = if_present(PyObject_GetAttrString(type, "__qualname__"), PyExc_AttributeError);
  if (name && PyUnicode_Check(name.get())) {
    Py_ssize_t size = 0;
    if (const char* data = PyUnicode_AsUTF8AndSize(name.get(), &size)) {
      return std::string(data, static_cast<std::size_t>(size));
    }
    PyErr_Clear();  // lone surrogates
  }
  return Py_TYPE(obj)->tp_name;
}

void add_note(const char* argument) noexcept {
  PyObject *type = nullptr, *value = nullptr, *tb = nullptr;
  PyErr_Fetch(&type, &value, &tb);
  if (type == nullptr) return;
  PyErr_NormalizeException(&type, &value, &tb);
  if (value != nullptr) {
    if (tb != nullptr) PyException_SetTraceback(value, tb);
    PyObject* method = PyObject_GetAttrString(value, "add_note");
    if (method != nullptr) {
      PyObject* note = PyUnicode_FromFormat("while processing '%s'", argument);
      if (note != nullptr) {
        PyObject* result = PyObject_CallFunctionObjArgs(method, note, nullptr);
        Py_XDECREF(result);
        Py_DECREF(note);
      }
      Py_DECREF(method);
    }
    // A missing or failing add_note leaves the exception as it was.
    PyErr_Clear();
  }
  PyErr_Restore(type, value, tb);
}

void raise_type_mismatch(PyObject* obj, const char* expected, const char* argument) {
  std::string message;
  if (obj == Py_None) {
    message = "'None' is not an instance of '";
  } else {
    message = "'" + type_qualname(obj) + "' object is not an instance of '";
  }
  message += expected;
  message += "'";
  Ref text = Ref::steal(PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "replace"));
  if (!text) raise();
  PyErr_SetObject(PyExc_TypeError, text.get());
  if (argument != nullptr) add_note(argument);
  raise();
}

std::string_view str_argument(PyObject* value, const char* argument) {
  if (!PyUnicode_Check(value)) raise_type_mismatch(value, "str", argument);
  Py_ssize_t size = 0;
  const char* data = PyUnicode_AsUTF8AndSize(value, &size);
  if (data == nullptr) {
    add_note(argument);
    raise();
  }
  return {data, static_cast<std::size_t>(size)};
}

void raise_cannot_pickle(PyObject* obj) {
  std::string name = Py_TYPE(obj)->tp_name;
  Ref text = if_present(PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(obj)), "__name__"),
                        PyExc_AttributeError);
  Py_ssize_t size = 0;
  const char* data = text && PyUnicode_Check(text.get()) ? PyUnicode_AsUTF8AndSize(text.get(), &size) : nullptr;
  if (data != nullptr) {
    name.assign(data, static_cast<std::size_t>(size));
  } else {
    PyErr_Clear();  // no name, or one with lone surrogates: the type's own
  }
  raise_text(PyExc_TypeError, "cannot pickle '" + name + "' object");
}

void raise_no_attribute(std::string_view type_name, PyObject* name) {
  std::string message = "'";
  message += type_name;
  message += "' object has no attribute '";
  Py_ssize_t size = 0;
  if (const char* data = PyUnicode_AsUTF8AndSize(name, &size)) {
    message.append(data, static_cast<std::size_t>(size));
  } else {
    // A name with lone surrogates: say so through its repr instead.
    PyErr_Clear();
    Ref r = Ref::checked(PyObject_Repr(name));
    Py_ssize_t rsize = 0;
    const char* rdata = PyUnicode_AsUTF8AndSize(r.get(), &rsize);
    if (rdata == nullptr) {
      PyErr_Clear();
    } else {
      message.append(rdata, static_cast<std::size_t>(rsize));
    }
  }
  message += "'";
  raise_text(PyExc_AttributeError, message);
}

// --- Dicts -------------------------------------------------------------------------

DictEntries dict_entries(PyObject* dict) {
  DictEntries entries;
  entries.key_list = Ref::checked(PyDict_Keys(dict));
  entries.value_list = Ref::checked(PyDict_Values(dict));
  entries.size = PyList_GET_SIZE(entries.key_list.get());
  if (PyList_GET_SIZE(entries.value_list.get()) != entries.size) {
    throw std::logic_error("a dict's keys and values differ in number");
  }
  if (entries.size > 0) {
    entries.keys = PySequence_Fast_ITEMS(entries.key_list.get());
    entries.values = PySequence_Fast_ITEMS(entries.value_list.get());
    if (entries.keys == nullptr || entries.values == nullptr) raise();
  }
  return entries;
}

// --- Argument binding -------------------------------------------------------------

namespace {

[[noreturn]] void raise_format(std::string message) { raise_text(PyExc_TypeError, message); }

int param_index(const Signature& sig, PyObject* name) {
  if (!PyUnicode_Check(name)) return -1;
  Py_ssize_t size = 0;
  const char* data = PyUnicode_AsUTF8AndSize(name, &size);
  if (data == nullptr) {
    PyErr_Clear();
    return -1;
  }
  const std::string_view text(data, static_cast<std::size_t>(size));
  for (int i = 0; i < sig.count; ++i) {
    if (text == sig.names[i]) return i;
  }
  return -1;
}

std::string name_text(PyObject* name) {
  Ref s = Ref::steal(PyObject_Str(name));
  Py_ssize_t size = 0;
  const char* data = s ? PyUnicode_AsUTF8AndSize(s.get(), &size) : nullptr;
  if (data == nullptr) {
    PyErr_Clear();
    return "?";
  }
  return std::string(data, static_cast<std::size_t>(size));
}

void check_positional(const Signature& sig, Py_ssize_t nargs) {
  if (nargs <= sig.count) return;
  std::string message = sig.full_name;
  if (sig.required == sig.count) {
    message += " takes " + std::to_string(sig.count);
  } else {
    message += " takes from " + std::to_string(sig.required) + " to " + std::to_string(sig.count);
  }
  message += " positional arguments but " + std::to_string(nargs) + (nargs == 1 ? " was" : " were") + " given";
  raise_format(std::move(message));
}

// Keywords in the order given. `names[i]` / `values[i]` for i < n.
template <class NameAt, class ValueAt>
void bind_keywords(const Signature& sig, Py_ssize_t nargs, Py_ssize_t n, NameAt name_at, ValueAt value_at,
                   PyObject** out) {
  for (Py_ssize_t i = 0; i < n; ++i) {
    if (param_index(sig, name_at(i)) < 0) {
      raise_format(std::string(sig.full_name) + " got an unexpected keyword argument '" + name_text(name_at(i)) + "'");
    }
  }
  for (Py_ssize_t i = 0; i < n; ++i) {
    const int index = param_index(sig, name_at(i));
    if (index < nargs || out[index] != nullptr) {
      raise_format(std::string(sig.full_name) + " got multiple values for argument '" + sig.names[index] + "'");
    }
    out[index] = value_at(i);
  }
}

void check_required(const Signature& sig, PyObject** out) {
  std::string missing;
  int count = 0;
  std::string names[8];
  for (int i = 0; i < sig.required && i < 8; ++i) {
    if (out[i] == nullptr) names[count++] = std::string("'") + sig.names[i] + "'";
  }
  if (count == 0) return;
  for (int i = 0; i < count; ++i) {
    if (i > 0) missing += (i + 1 == count) ? (count > 2 ? ", and " : " and ") : ", ";
    missing += names[i];
  }
  raise_format(std::string(sig.full_name) + " missing " + std::to_string(count) + " required positional " +
               (count == 1 ? "argument" : "arguments") + ": " + missing);
}

}  // namespace

void bind(const Signature& sig, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyObject** out) {
  nargs = PyVectorcall_NARGS(nargs);
  check_positional(sig, nargs);
  for (int i = 0; i < sig.count; ++i) out[i] = i < nargs ? args[i] : nullptr;
  if (kwnames != nullptr) {
    const Py_ssize_t n = PyTuple_GET_SIZE(kwnames);
    bind_keywords(
        sig, nargs, n, [&](Py_ssize_t i) { return PyTuple_GET_ITEM(kwnames, i); },
        [&](Py_ssize_t i) { return args[nargs + i]; }, out);
  }
  check_required(sig, out);
}

void bind(const Signature& sig, PyObject* args, PyObject* kwargs, PyObject** out) {
  const Py_ssize_t nargs = args != nullptr ? PyTuple_GET_SIZE(args) : 0;
  check_positional(sig, nargs);
  for (int i = 0; i < sig.count; ++i) out[i] = i < nargs ? PyTuple_GET_ITEM(args, i) : nullptr;
  if (kwargs != nullptr && PyDict_Size(kwargs) > 0) {
    Ref items = Ref::checked(PyDict_Items(kwargs));
    const Py_ssize_t n = PyList_GET_SIZE(items.get());
    bind_keywords(
        sig, nargs, n, [&](Py_ssize_t i) { return PyTuple_GET_ITEM(PyList_GET_ITEM(items.get(), i), 0); },
        [&](Py_ssize_t i) { return PyTuple_GET_ITEM(PyList_GET_ITEM(items.get(), i), 1); }, out);
  }
  check_required(sig, out);
}

}  // namespace zavlek::py
