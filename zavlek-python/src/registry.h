// The record class registry: one subclass of `Object` per record name, made
// on first use, kept for the whole process and published in "zavlek.rir".
#pragma once

#include <Python.h>

#include "object.h"

namespace zavlek::py {

// The class registered for a record name, created and published on first
// use. Borrowed: the registry keeps every class for the whole process.
PyObject* class_for(PyObject* name);

// Whether `type` is one of the registry's classes (an exact-class test that
// runs no Python code).
bool is_registry_class(PyTypeObject* type);

// Whether instances of `cls` may be allocated directly instead of calling
// the class: true unless the class has gained a `__new__` or `__init__` of
// its own since it was made.
bool plain_class(PyObject* cls);

// A new instance of the record class `name` holding `fields` (a dict) in
// its order.
PyObject* make_object(PyObject* name, PyObject* fields);

// A new instance of the record class `cls` (from class_for(name)) whose
// fields are `shape`'s names and `values`. Steals the references in
// `values` (also on failure).
PyObject* make_object(PyObject* cls, PyObject* name, Shape* shape, PyObject** values);

// Publication in "zavlek.rir" never replaces one of these classes.
void protect_from_publication(PyObject* cls);

}  // namespace zavlek::py
