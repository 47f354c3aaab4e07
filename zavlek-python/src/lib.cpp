// The module `zavlek._zavlek`: its definition, its set-up and the table of
// document kinds behind the classes of the submodule `rir`.

#include <Python.h>

#include <string>

#include "document.h"
#include "interpreted.h"
#include "py.h"
#include "start_up.h"

namespace zavlek::py {

// The document kinds, in the order of their classes in the module. Each
// kind's Python entry is one small file under kinds/ that instantiates the
// typed document (typed_document.h) for its root record and defines the
// kind's loader, declared in document.h:
//
//   // kinds/rir_result.cpp
//   #include "document.h"
//   #include "models/rir/rir_result.h"
//   #include "typed_document.h"
//
//   namespace zavlek::py {
//   std::unique_ptr<LoadedDocument> load_rir_result(Source source, std::string& error) {
//     return load_typed<models::rir::RirResult>(std::move(source), error);
//   }
//   }  // namespace zavlek::py
//
//   ZAVLEK_RIR_RESULT_ROOT_RECORDS(ZAVLEK_COMPILE_PYTHON_WRITER)
//
// (the Python writers of its root's list of records, typed_document.h),
// and its line below names that loader. CMake picks up every file under
// kinds/ by itself.
const DocumentKind document_kinds[kDocumentKinds] = {
    {"LicenseClassifications", &load_license_classifications},
    {"RepositoryConfiguration", &load_repository_configuration},
    {"RirResult", &load_rir_result},
};

namespace {

// --- Module set-up -----------------------------------------------------------------------------

// Appends `name` to `module.__all__` (created when missing) and sets the
// attribute.
void add_to_module(PyObject* module, const char* name, PyObject* value) {
  Ref all = Ref::steal(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) raise();
    PyErr_Clear();
    all = Ref::checked(PyList_New(0));
    check_rc(PyObject_SetAttrString(module, "__all__", all.get()));
  }
  Ref text = Ref::checked(PyUnicode_FromString(name));
  if (!PyList_Check(all.get())) raise_type_mismatch(all.get(), "list");
  check_rc(PyList_Append(all.get(), text.get()));
  check_rc(PyObject_SetAttrString(module, name, value));
}

int exec_module(PyObject* module) {
  return guard<int>(-1, [&] {
    // What the calls of the module take from the interpreter, and the texts
    // of its errors, this first one's too.
    take_from_interpreter();
    if (!PyModule_Check(module)) raise_type_mismatch(module, "module");
    Ref rir = Ref::checked(PyModule_New("rir"));
    add_to_module(rir.get(), "Object", object_class());
    for (int i = 0; i < kDocumentKinds; ++i) {
      add_to_module(rir.get(), document_kinds[i].name, document_class(i));
    }

    // The attribute is named after the submodule's own name, which is still
    // "rir" here; it becomes "zavlek.rir" only afterwards.
    Ref name = Ref::checked(PyObject_GetAttrString(rir.get(), "__name__"));
    std::string attribute(utf8(name.get()));
    if (const auto dot = attribute.rfind('.'); dot != std::string::npos) attribute.erase(0, dot + 1);
    add_to_module(module, attribute.c_str(), rir.get());

    Ref full_name = Ref::checked(PyUnicode_FromString("zavlek.rir"));
    check_rc(PyObject_SetAttrString(rir.get(), "__name__", full_name.get()));

    Ref sys = Ref::checked(PyImport_ImportModule("sys"));
    Ref modules = Ref::checked(PyObject_GetAttrString(sys.get(), "modules"));
    check_rc(
        PyObject_SetItem(modules.get(), Ref::checked(PyUnicode_FromString("zavlek._zavlek.rir")).get(), rir.get()));
    return 0;
  });
}

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_zavlek",
    "The extension module `zavlek._zavlek`.\n"
    "Each model family gets its own submodule, mirroring the per-family layout of the model library.\n"
    "The `zavlek` Python package re-exports these submodules, so `from zavlek.rir import RirResult` is the "
    "import path for RIR.",
    0,
    nullptr,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace
}  // namespace zavlek::py

PyMODINIT_FUNC PyInit__zavlek(void) { return PyModuleDef_Init(&zavlek::py::module_def); }
