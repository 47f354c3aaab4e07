#include "interpreted.h"

#include <stdexcept>
#include <string>

namespace zavlek::py {

// The .py files in the order they run, made from them at build time
// (embed_sources.cmake).
struct InterpretedSource {
  const char* file;
  const char* text;
};
extern const InterpretedSource kInterpretedSources[];
extern const int kInterpretedSourceCount;

namespace {

PyObject* namespace_dict = nullptr;  // for the whole process

PyObject* run_sources() {
  // A module of its own, so that the code's globals are a module's (whose
  // lookups PyPy's JIT makes free). It carries the package module's name,
  // which the classes and functions defined there report as theirs; it is
  // in no sys.modules.
  Ref module = Ref::checked(PyModule_New("zavlek.rir"));
  PyObject* names = PyModule_GetDict(module.get());
  if (names == nullptr) raise();
  // The builtins as they are now, as globals of the code: PyPy looks names
  // up in the live builtins whatever `__builtins__` a namespace gives.
  Ref builtins = Ref::checked(PyImport_ImportModule("builtins"));
  PyObject* builtin_names = PyModule_GetDict(builtins.get());
  if (builtin_names == nullptr) raise();
  Ref items = Ref::checked(PyDict_Items(builtin_names));
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(items.get()); ++i) {
    PyObject* item = PyList_GET_ITEM(items.get(), i);
    PyObject* key = PyTuple_GET_ITEM(item, 0);
    if (!PyUnicode_Check(key) || utf8(key).starts_with("__")) continue;
    check_rc(PyDict_SetItem(names, key, PyTuple_GET_ITEM(item, 1)));
  }
  for (int i = 0; i < kInterpretedSourceCount; ++i) {
    Ref code = Ref::checked(Py_CompileString(kInterpretedSources[i].text, kInterpretedSources[i].file, Py_file_input));
    Ref ran = Ref::checked(PyEval_EvalCode(code.get(), names, names));
  }
  module.release();  // kept for the whole process, with its namespace
  return names;
}

}  // namespace

void run_interpreted_code() {
  if (namespace_dict == nullptr) namespace_dict = run_sources();
}

PyObject* interpreted(const char* name) {
  if (namespace_dict == nullptr) throw std::logic_error("the interpreted code is used before the module's start-up");
  PyObject* found = PyDict_GetItemString(namespace_dict, name);
  if (found == nullptr) throw std::logic_error(std::string("the interpreted code defines no ") + name);
  return found;
}

void adopt_interpreted(PyObject* names) {
  if (!PyDict_Check(names)) raise_type_mismatch(names, "dict");
  Py_INCREF(names);
  namespace_dict = names;
}

// --- Errors and signals ------------------------------------------------------------------

void raise_type_mismatch(PyObject* obj, const char* expected, const char* argument) {
  const Ref expected_text = str(expected);
  const Ref argument_text = argument != nullptr ? str(argument) : Ref::borrow(Py_None);
  const Ref error = call(interpreted("type_mismatch"), obj, expected_text.get(), argument_text.get());
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.get())), error.get());
  raise();
}

void check_signals() {
  check_rc(PyErr_CheckSignals());
#ifdef PYPY_VERSION
  // PyPy's PyErr_CheckSignals runs no handler; the interpreter runs them
  // whenever it runs interpreted code.
  call(interpreted("run_signal_handlers"));
#endif
}

}  // namespace zavlek::py
