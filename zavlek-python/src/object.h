// `Object`: the generic read-only record class. Its per-record-name
// subclasses live in the registry (registry.h), the plain conversion behind
// `to_dict` in plain.h.
#pragma once

#include <Python.h>

#include <memory>
#include <string>
#include <string_view>

#include "py.h"

namespace zavlek::py {

struct FieldName {
  PyObject* str;     // the name as a `str`
  const char* utf8;  // its UTF-8 text, owned by `str`
  Py_ssize_t size;
};

// The field names of an instance. Objects converted from records share the
// shape of their record type, which lives for the whole process; an Object
// made by Python code owns a shape of its own.
struct Shape {
  Py_ssize_t refs;  // 0: lives for the whole process
  Py_ssize_t count;
  FieldName* names;
  PyObject* names_tuple;  // the names as a tuple, made by the first to_dict
};

// A shape of the given field names (interned), living for the whole process.
Shape* immortal_shape(const std::string_view* keys, std::size_t count);

// What keeps a document's records alive (the loaded document, shared).
using Owner = std::shared_ptr<const void>;

// How the fields of a record's Object are made from the record (one table
// per record type; serializer.h).
struct DeferredOps {
  // The record's field values, as shape->count new references in `values`;
  // raises on failure (nothing is then left in `values`).
  void (*build)(const void* record, const Owner& owner, PyObject** values);
  // The record's plain value as compact JSON text (plain.h); false with
  // `error` set when a value's writer fails.
  bool (*plain)(const void* record, std::string& out, std::string& error);
};

// An Object made for a record nested in a document holds the record until
// its fields are first needed: a document's tree is built as far as it is
// read. Building it once gives the same fields, values and identities as
// building it at once would; the record's document stays alive meanwhile.
struct Deferred {
  Owner owner;
  const void* record;
  const DeferredOps* ops;
};

struct ObjectData {
  PyObject_HEAD
  PyObject* type_name;  // `str`; null only in an instance made by object.__new__
  Shape* shape;
  PyObject** values;    // shape->count references; null while deferred
  Deferred* deferred;   // set until the fields are built
};

// The class `Object`, made ready on first use.
PyTypeObject* object_type();
// Makes `type` (the `Object` class of an already loaded `_zavlek`) the class
// this copy of the code works with. Used only by the test-only hook module,
// so that its objects are instances of the real class.
void adopt_object_type(PyTypeObject* type);
inline bool is_object(PyObject* o) { return PyObject_TypeCheck(o, object_type()); }

// The instance behind `self`, checked: an instance of Object or a subclass
// (else the type mismatch naming Object) that was made by its constructor;
// its fields are built if they were deferred.
ObjectData* object_data(PyObject* self);

// Builds the fields of a deferred instance (object_data does it for every
// operation). Raises what building raises; the instance stays deferred then.
void build_deferred(ObjectData* o);

// --- Making instances -----------------------------------------------------------

// An array for `count` field values (malloc'ed; owned by the instance).
PyObject** allocate_values(Py_ssize_t count);

// Allocates an instance of `cls` holding the three parts; steals all of them
// (also on failure).
PyObject* fill_instance(PyTypeObject* cls, PyObject* type_name, Shape* shape, PyObject** values);

// Allocates an instance of `cls` whose fields are built from a record on
// first use; steals `type_name` and `deferred` (also on failure). `shape`
// lives for the whole process.
PyObject* deferred_instance(PyTypeObject* cls, PyObject* type_name, Shape* shape, Deferred* deferred);

// A new instance of `cls` from a `str` type name and a dict (or null): the
// constructor's work without the argument checks.
PyObject* instance_from_dict(PyTypeObject* cls, PyObject* type_name, PyObject* fields);

// --- Operations shared with the document classes ---------------------------------

// Attribute lookup for an instance without an instance dict: the attribute
// of its class (through the descriptor protocol). A new reference; null with
// an exception set on failure; null without an exception when the class has
// no such attribute.
PyObject* class_attribute(PyObject* self, PyObject* name);

// Field lookup by a `str` key: the index, or -1. Raises for a key that cannot
// be encoded as UTF-8.
Py_ssize_t find_field(ObjectData* o, PyObject* key);
// The key argument `name` of item access and membership: a `str`, else the
// type mismatch with the argument's note.
inline void check_key(PyObject* key) {
  if (!PyUnicode_Check(key)) raise_type_mismatch(key, "str", "name");
}
// find_field for the key argument `name`: checked, and the argument's note
// on an encoding failure.
Py_ssize_t find_key(ObjectData* o, PyObject* key);
PyObject* object_keys(ObjectData* o);
PyObject* object_items(ObjectData* o);
PyObject* object_repr(ObjectData* o);

}  // namespace zavlek::py
