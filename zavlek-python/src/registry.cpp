#include "registry.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "py.h"

namespace zavlek::py {

namespace {

PyObject* classes = nullptr;  // CLASSES: record name -> class
std::vector<PyObject*> protected_classes;

void publish(PyObject* name, PyObject* cls) {
  // A package module that fails to import publishes nothing, whatever it
  // raised. An import runs interpreted code, and with it any signal handler
  // due: those due now run first, so that what they raise is not taken for
  // the import's failure; what handlers raise by custom during the import
  // itself (KeyboardInterrupt, SystemExit: no `Exception`) goes on too.
  check_signals();
  Ref module = if_present(PyImport_ImportModule("zavlek.rir"), PyExc_Exception);
  if (!module) return;
  // The document classes share their names with the root records; a
  // record class must not take the place of a document class there.
  Ref current = if_present(PyObject_GetAttr(module.get(), name), PyExc_AttributeError);
  if (current) {
    for (PyObject* kept : protected_classes) {
      if (current.get() == kept) return;
    }
  }
  check_rc(PyObject_SetAttr(module.get(), name, cls));
}

// The classes of the registry, for a quick exact-class test.
std::unordered_set<PyTypeObject*> registry_classes;

}  // namespace

bool is_registry_class(PyTypeObject* type) { return registry_classes.count(type) != 0; }

PyObject* class_for(PyObject* name) {
  if (classes == nullptr) classes = check(PyDict_New());
  PyObject* found = PyDict_GetItemWithError(classes, name);
  if (found != nullptr) {
    if (!PyType_Check(found)) raise_type_mismatch(found, "type");
    return found;
  }
  if (PyErr_Occurred()) raise();
  Ref namespace_dict = Ref::checked(PyDict_New());
  check_rc(PyDict_SetItemString(namespace_dict.get(), "__module__", Ref::checked(PyUnicode_FromString("zavlek.rir")).get()));
  Ref bases = Ref::checked(PyTuple_Pack(1, reinterpret_cast<PyObject*>(object_type())));
  Ref cls = Ref::checked(PyObject_CallFunctionObjArgs(reinterpret_cast<PyObject*>(&PyType_Type), name, bases.get(),
                                                      namespace_dict.get(), nullptr));
  if (!PyType_Check(cls.get())) raise_type_mismatch(cls.get(), "type");
  // Registered before it is published, so that a failed publication never
  // leads to a second class for the same name.
  check_rc(PyDict_SetItem(classes, name, cls.get()));
  registry_classes.insert(reinterpret_cast<PyTypeObject*>(cls.get()));
  publish(name, cls.get());
  return cls.get();  // the registry holds it
}

bool plain_class(PyObject* cls) {
  static PyObject* new_name = interned("__new__");
  static PyObject* init_name = interned("__init__");
  static PyObject* base_new = _PyType_Lookup(object_type(), new_name);
  static PyObject* base_init = _PyType_Lookup(object_type(), init_name);
  auto* type = reinterpret_cast<PyTypeObject*>(cls);
  return _PyType_Lookup(type, new_name) == base_new && _PyType_Lookup(type, init_name) == base_init;
}

PyObject* make_object(PyObject* name, PyObject* fields) {
  PyObject* cls = class_for(name);
  if (plain_class(cls)) return instance_from_dict(reinterpret_cast<PyTypeObject*>(cls), name, fields);
  return check(PyObject_CallFunctionObjArgs(cls, name, fields, nullptr));
}

PyObject* make_object(PyObject* cls, PyObject* name, Shape* shape, PyObject** values) {
  if (plain_class(cls)) {
    PyObject** owned = nullptr;
    try {
      owned = allocate_values(shape->count);
    } catch (...) {
      for (Py_ssize_t i = 0; i < shape->count; ++i) Py_DECREF(values[i]);
      throw;
    }
    std::memcpy(owned, values, sizeof(PyObject*) * shape->count);
    Py_INCREF(name);
    return fill_instance(reinterpret_cast<PyTypeObject*>(cls), name, shape, owned);
  }
  // The class has been given its own construction: call it as Python would.
  Ref fields;
  try {
    fields = Ref::checked(PyDict_New());
    for (Py_ssize_t i = 0; i < shape->count; ++i) {
      check_rc(PyDict_SetItem(fields.get(), shape->names[i].str, values[i]));
    }
  } catch (...) {
    for (Py_ssize_t i = 0; i < shape->count; ++i) Py_DECREF(values[i]);
    throw;
  }
  for (Py_ssize_t i = 0; i < shape->count; ++i) Py_DECREF(values[i]);
  return check(PyObject_CallFunctionObjArgs(cls, name, fields.get(), nullptr));
}

void protect_from_publication(PyObject* cls) {
  for (PyObject* kept : protected_classes) {
    if (kept == cls) return;
  }
  protected_classes.push_back(cls);
}

}  // namespace zavlek::py
