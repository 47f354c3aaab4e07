// The module's interpreted code: base.py, object.py, records.py and
// documents.py of this directory, embedded into the module at build time
// and run once per process into one namespace. `Object`, the record classes
// and their registry, the making of a document's Objects, the document
// classes and the texts of the errors that Python code sees all live
// there, so that browsing a document never crosses the C API: under PyPy
// every object that does gets a C-level twin, and every call that does
// costs several times a call in the interpreter.
#pragma once

#include <Python.h>

#include <string>
#include <string_view>
#include <utility>

#include "memory.h"
#include "py.h"

namespace zavlek::py {

// Runs the interpreted code, once per process (at start-up, start_up.h).
// Raises what it raises; it is run again next time then.
void run_interpreted_code();

// A name the interpreted code defines (borrowed: it lives for the whole
// process). Looking it up runs no interpreted code.
PyObject* interpreted(const char* name);

// Makes the interpreted code of an already loaded `_zavlek` the one this
// copy of the C++ code works with, given the namespace of its functions:
// for the test-only hook module, whose objects must be those of the module.
void adopt_interpreted(PyObject* namespace_dict);

// `function(args...)`, its result a new reference; raises what the call
// raises. Under PyPy the result gets a C-level twin as it reaches C; that
// is reported here.
template <class... Args>
Ref call(PyObject* function, Args... args) {
  Ref result = Ref::checked(PyObject_CallFunctionObjArgs(function, static_cast<PyObject*>(args)..., nullptr));
  report_objects(1);
  return result;
}

// The class `Object`.
inline PyObject* object_class() { return interpreted("Object"); }

// --- Errors and signals ----------------------------------------------------------------

// "'{}' object is not an instance of '{}'" (or "'None' is not an instance of
// '{}'"), as TypeError. With `argument`, the note "while processing '{}'" is
// attached.
[[noreturn]] void raise_type_mismatch(PyObject* obj, const char* expected, const char* argument = nullptr);

// Runs the interpreter's handlers of the signals that arrived, as the
// interpreter does between two bytecodes; raises what a handler raises.
// For calls that a signal interrupted (EINTR).
void check_signals();

}  // namespace zavlek::py
