#include "object.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "memory.h"
#include "plain.h"
#include "py.h"
#include "registry.h"

namespace zavlek::py {

// --- Shapes -----------------------------------------------------------------------

namespace {

Shape* allocate_shape(Py_ssize_t count, Py_ssize_t refs) {
  auto* shape = static_cast<Shape*>(std::malloc(sizeof(Shape) + sizeof(FieldName) * (count > 0 ? count : 1)));
  if (shape == nullptr) throw std::bad_alloc();
  shape->refs = refs;
  shape->count = 0;  // grows as names are filled in
  shape->names_tuple = nullptr;
  shape->names = reinterpret_cast<FieldName*>(shape + 1);
  return shape;
}

void release_shape(Shape* shape) noexcept {
  if (shape == nullptr || shape->refs == 0) return;
  if (--shape->refs > 0) return;
  for (Py_ssize_t i = 0; i < shape->count; ++i) Py_DECREF(shape->names[i].str);
  Py_XDECREF(shape->names_tuple);
  std::free(shape);
}

// Appends a name whose `str` reference is stolen.
void push_name(Shape* shape, PyObject* name) {
  Py_ssize_t size = 0;
  const char* data = PyUnicode_AsUTF8AndSize(name, &size);
  if (data == nullptr) {
    Py_DECREF(name);
    raise();
  }
  shape->names[shape->count++] = FieldName{name, data, size};
}

}  // namespace

Shape* immortal_shape(const std::string_view* keys, std::size_t count) {
  Shape* shape = allocate_shape(static_cast<Py_ssize_t>(count), 0);
  try {
    for (std::size_t i = 0; i < count; ++i) push_name(shape, interned(keys[i]));
  } catch (...) {
    for (Py_ssize_t i = 0; i < shape->count; ++i) Py_DECREF(shape->names[i].str);
    std::free(shape);
    throw;
  }
  return shape;
}

// --- Instances --------------------------------------------------------------------------

namespace {

PyTypeObject object_type_object = {PyVarObject_HEAD_INIT(nullptr, 0)};

// PyPy's slot wrappers and method descriptors do not always check the
// receiver (`Object.__getitem__(5, "x")`); a wrong one must never be read as
// an Object.
void check_receiver(PyObject* self) {
  PyTypeObject* type = Py_TYPE(self);
  if (type != object_type() && !is_registry_class(type) && !PyObject_TypeCheck(self, object_type())) {
    raise_type_mismatch(self, "Object");
  }
}

}  // namespace

ObjectData* object_data(PyObject* self) {
  check_receiver(self);
  auto* o = reinterpret_cast<ObjectData*>(self);
  if (o->type_name == nullptr) {
    // object.__new__(cls) on PyPy gives a zero-filled instance.
    raise_text(PyExc_TypeError, "uninitialised " + std::string(Py_TYPE(self)->tp_name) +
                                    " instance: Object instances are made by calling the class");
  }
  if (o->deferred != nullptr) build_deferred(o);
  return o;
}

void build_deferred(ObjectData* o) {
  Deferred* deferred = o->deferred;
  // Building runs Python code (a record class may be made), during which
  // another caller may build the same instance: the first to finish wins,
  // and this call's own copies keep the record alive until it returns.
  const Owner owner = deferred->owner;
  const void* record = deferred->record;
  const DeferredOps* ops = deferred->ops;
  const Py_ssize_t count = o->shape->count;
  PyObject** values = allocate_values(count);
  try {
    ops->build(record, owner, values);
  } catch (...) {
    std::free(values);
    throw;
  }
  if (o->deferred != deferred) {
    for (Py_ssize_t i = 0; i < count; ++i) Py_DECREF(values[i]);
    std::free(values);
    return;
  }
  o->values = values;
  o->deferred = nullptr;
  delete deferred;
  report_objects(0, static_cast<std::size_t>(count) * sizeof(PyObject*));
}

PyObject* fill_instance(PyTypeObject* cls, PyObject* type_name, Shape* shape, PyObject** values) {
  PyObject* self = cls->tp_alloc(cls, 0);
  if (self == nullptr) {
    for (Py_ssize_t i = 0; i < shape->count; ++i) Py_DECREF(values[i]);
    std::free(values);
    release_shape(shape);
    Py_DECREF(type_name);
    raise();
  }
  auto* o = reinterpret_cast<ObjectData*>(self);
  o->type_name = type_name;
  o->shape = shape;
  o->values = values;
  o->deferred = nullptr;
  return self;
}

PyObject* deferred_instance(PyTypeObject* cls, PyObject* type_name, Shape* shape, Deferred* deferred) {
  PyObject* self = cls->tp_alloc(cls, 0);
  if (self == nullptr) {
    delete deferred;
    Py_DECREF(type_name);
    raise();
  }
  auto* o = reinterpret_cast<ObjectData*>(self);
  o->type_name = type_name;
  o->shape = shape;
  o->values = nullptr;
  o->deferred = deferred;
  return self;
}

namespace {

// A new reference to a `str` holding the text of `s` (a `str` or an instance
// of a subclass). Names are texts: what a subclass adds must not come back
// from `__type__`, `keys()` and the like.
PyObject* exact_str(PyObject* s) {
  if (PyUnicode_CheckExact(s)) return new_ref(s);
  return new_str(utf8(s));
}

}  // namespace

PyObject** allocate_values(Py_ssize_t count) {
  auto* values = static_cast<PyObject**>(std::malloc(sizeof(PyObject*) * (count > 0 ? count : 1)));
  if (values == nullptr) throw std::bad_alloc();
  return values;
}

PyObject* instance_from_dict(PyTypeObject* cls, PyObject* type_name, PyObject* fields) {
  DictEntries entries;
  if (fields != nullptr) entries = dict_entries(fields);
  const Py_ssize_t count = entries.size;
  Shape* shape = allocate_shape(count, 1);
  PyObject** values = nullptr;
  try {
    values = allocate_values(count);
    for (Py_ssize_t i = 0; i < count; ++i) {
      PyObject* key = entries.keys[i];
      if (!PyUnicode_Check(key)) raise_type_mismatch(key, "str");
      push_name(shape, exact_str(key));
      values[i] = new_ref(entries.values[i]);
    }
  } catch (...) {
    for (Py_ssize_t i = 0; i < shape->count; ++i) Py_DECREF(values[i]);
    std::free(values);
    release_shape(shape);
    throw;
  }
  // The instance and the two lists of the entries, and the twins that the
  // arguments (the dict, its keys and values) get to be seen from here.
  report_objects(4 + 2 * static_cast<std::size_t>(count),
                 static_cast<std::size_t>(count) * (sizeof(FieldName) + sizeof(PyObject*)));
  return fill_instance(cls, exact_str(type_name), shape, values);
}

namespace {

const char* const new_params[] = {"type_name", "fields"};
const Signature new_signature{"Object.__new__()", new_params, 2, 1};

PyObject* object_new(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
  return guard<PyObject*>(nullptr, [&] {
    // PyPy does not check that the class given to __new__ derives from
    // Object (`Object.__new__(int, "A")`).
    if (!PyType_Check(reinterpret_cast<PyObject*>(cls)) || !PyType_IsSubtype(cls, object_type())) {
      const std::string name = PyType_Check(reinterpret_cast<PyObject*>(cls)) ? cls->tp_name : type_qualname(reinterpret_cast<PyObject*>(cls));
      raise_text(PyExc_TypeError, "Object.__new__(" + name + "): " + name + " is not a subtype of Object");
    }
    PyObject* bound[2];
    bind(new_signature, args, kwargs, bound);
    str_argument(bound[0], "type_name");
    PyObject* fields = bound[1];
    if (fields == Py_None) fields = nullptr;
    if (fields != nullptr && !PyDict_Check(fields)) raise_type_mismatch(fields, "dict", "fields");
    return instance_from_dict(cls, bound[0], fields);
  });
}

void object_dealloc(PyObject* self) {
  auto* o = reinterpret_cast<ObjectData*>(self);
  delete o->deferred;
  if (o->shape != nullptr) {
    if (o->values != nullptr) {
      for (Py_ssize_t i = 0; i < o->shape->count; ++i) Py_XDECREF(o->values[i]);
    }
    release_shape(o->shape);
  }
  std::free(o->values);
  Py_XDECREF(o->type_name);
  Py_TYPE(self)->tp_free(self);
}

PyObject* object_get_type(PyObject* self, void*) {
  return guard<PyObject*>(nullptr, [&] {
    ObjectData* o = object_data(self);
    Py_INCREF(o->type_name);
    return o->type_name;
  });
}

// PyPy keeps a dict beside every native instance. Instances of Object
// itself have none: their `__dict__` does not exist, and nothing that
// `object.__setattr__` puts there shows through attribute access. Instances
// of subclasses keep their dict, as Python gives it to them.
bool has_instance_dict(PyObject* self) { return Py_TYPE(self) != object_type(); }

[[noreturn]] void raise_no_dict() {
  static PyObject* const name = interned("__dict__");
  raise_no_attribute("Object", name);
}

PyObject* object_get_dict(PyObject* self, void* closure) {
  return guard<PyObject*>(nullptr, [&] {
    check_receiver(self);
    if (!has_instance_dict(self)) raise_no_dict();
    return check(PyObject_GenericGetDict(self, closure));
  });
}

int object_set_dict(PyObject* self, PyObject* value, void* closure) {
  return guard<int>(-1, [&] {
    check_receiver(self);
    if (!has_instance_dict(self)) raise_no_dict();
    return check_rc(PyObject_GenericSetDict(self, value, closure));
  });
}

PyObject* object_dir(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] {
    ObjectData* o = object_data(self);
    static const char* const fixed[] = {"__type__", "keys", "values", "items", "to_dict"};
    Ref list = Ref::checked(PyList_New(5 + o->shape->count));
    report_objects(6, static_cast<std::size_t>(5 + o->shape->count) * sizeof(PyObject*));
    for (Py_ssize_t i = 0; i < 5; ++i) PyList_SET_ITEM(list.get(), i, check(PyUnicode_FromString(fixed[i])));
    for (Py_ssize_t i = 0; i < o->shape->count; ++i) {
      Py_INCREF(o->shape->names[i].str);
      PyList_SET_ITEM(list.get(), 5 + i, o->shape->names[i].str);
    }
    return list.release();
  });
}

PyObject* object_keys_method(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] { return object_keys(object_data(self)); });
}

PyObject* object_values_method(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] {
    ObjectData* o = object_data(self);
    Ref list = Ref::checked(PyList_New(o->shape->count));
    report_objects(1, static_cast<std::size_t>(o->shape->count) * sizeof(PyObject*));
    for (Py_ssize_t i = 0; i < o->shape->count; ++i) {
      Py_INCREF(o->values[i]);
      PyList_SET_ITEM(list.get(), i, o->values[i]);
    }
    return list.release();
  });
}

PyObject* object_items_method(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] { return object_items(object_data(self)); });
}

PyObject* object_to_dict_method(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] { return object_to_dict(object_data(self)); });
}

// Pickling and copying: refused (see raise_cannot_pickle). Only `__reduce__`
// is defined, so a subclass that defines its own still decides.
PyObject* object_reduce(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&]() -> PyObject* {
    check_receiver(self);
    raise_cannot_pickle(self);
  });
}

PyObject* object_subscript(PyObject* self, PyObject* key) {
  return guard<PyObject*>(nullptr, [&] {
    ObjectData* o = object_data(self);
    const Py_ssize_t i = find_key(o, key);
    if (i < 0) {
      PyErr_SetObject(PyExc_KeyError, key);
      raise();
    }
    Py_INCREF(o->values[i]);
    return o->values[i];
  });
}

int object_contains(PyObject* self, PyObject* key) {
  return guard<int>(-1, [&] {
    return find_key(object_data(self), key) >= 0 ? 1 : 0;
  });
}

Py_ssize_t object_length(PyObject* self) {
  return guard<Py_ssize_t>(-1, [&] { return object_data(self)->shape->count; });
}

PyObject* object_iter(PyObject* self) {
  return guard<PyObject*>(nullptr, [&] {
    Ref keys = Ref::checked(object_keys(object_data(self)));
    report_objects(1);
    return check(PyObject_GetIter(keys.get()));
  });
}

PyObject* object_repr_slot(PyObject* self) {
  return guard<PyObject*>(nullptr, [&] { return object_repr(object_data(self)); });
}

PyObject* object_getattro(PyObject* self, PyObject* name) {
  return guard<PyObject*>(nullptr, [&]() -> PyObject* {
    check_receiver(self);
    // Instances of Object itself: the class's attributes only, never the
    // hidden dict (see object_get_dict).
    PyObject* found = has_instance_dict(self) ? PyObject_GenericGetAttr(self, name) : class_attribute(self, name);
    if (found != nullptr) return found;
    if (PyErr_Occurred()) {
      if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return nullptr;
      PyErr_Clear();
    }
    ObjectData* o = reinterpret_cast<ObjectData*>(self);
    if (o->type_name == nullptr) raise_no_attribute(type_qualname(self), name);
    if (o->deferred != nullptr) build_deferred(o);
    const Py_ssize_t i = find_field(o, name);
    if (i < 0) raise_no_attribute(utf8(o->type_name), name);
    Py_INCREF(o->values[i]);
    return o->values[i];
  });
}

int object_setattro(PyObject* self, PyObject* name, PyObject* value) {
  return guard<int>(-1, [&] {
    check_receiver(self);
    // Instances of Object itself hold nothing besides their fields; classes
    // made from it (records, class statements) have an instance dict.
    if (Py_TYPE(self) != object_type()) return PyObject_GenericSetAttr(self, name, value);
    if (_PyType_Lookup(Py_TYPE(self), name) != nullptr) {
      std::string message = "'Object' object attribute '";
      message += utf8(name);
      message += "' is read-only";
      raise_text(PyExc_AttributeError, message);
    }
    raise_no_attribute("Object", name);
  });
}

bool objects_equal(ObjectData* a, ObjectData* b) {
  if (a == b && a->shape->count == 0) return true;
  if (PyUnicode_Compare(a->type_name, b->type_name) != 0) {
    if (PyErr_Occurred()) raise();
    return false;
  }
  if (a->shape->count != b->shape->count) return false;
  if (a->shape != b->shape) {
    for (Py_ssize_t i = 0; i < a->shape->count; ++i) {
      const FieldName& x = a->shape->names[i];
      const FieldName& y = b->shape->names[i];
      if (x.str != y.str && (x.size != y.size || std::memcmp(x.utf8, y.utf8, x.size) != 0)) return false;
    }
  }
  for (Py_ssize_t i = 0; i < a->shape->count; ++i) {
    // The interpreter's ==, then the truth of its result: no identity
    // shortcut, so a NaN field is unequal even to itself.
    const RecursionGuard nested(" in comparison");
    Ref result = Ref::checked(PyObject_RichCompare(a->values[i], b->values[i], Py_EQ));
    if (check_rc(PyObject_IsTrue(result.get())) == 0) return false;
  }
  return true;
}

PyObject* object_richcompare(PyObject* self, PyObject* other, int op) {
  return guard<PyObject*>(nullptr, [&]() -> PyObject* {
    if (op == Py_EQ) {
      ObjectData* a = object_data(self);
      if (!is_object(other)) Py_RETURN_FALSE;
      const bool equal = objects_equal(a, object_data(other));
      return new_ref(equal ? Py_True : Py_False);
    }
    if (op == Py_NE) {
      object_data(self);
      const RecursionGuard nested(" in comparison");
      Ref result = Ref::checked(PyObject_RichCompare(self, other, Py_EQ));
      const int truth = check_rc(PyObject_IsTrue(result.get()));
      return new_ref(truth ? Py_False : Py_True);
    }
    Py_RETURN_NOTIMPLEMENTED;
  });
}

PyMethodDef object_methods[] = {
    {"__dir__", object_dir, METH_NOARGS, "__dir__($self)\n--\n\n"},
    {"keys", object_keys_method, METH_NOARGS,
     "keys($self)\n--\n\nThe field names, in the order they are declared on the model."},
    {"values", object_values_method, METH_NOARGS, "values($self)\n--\n\n"},
    {"items", object_items_method, METH_NOARGS, "items($self)\n--\n\n"},
    {"to_dict", object_to_dict_method, METH_NOARGS,
     "to_dict($self)\n--\n\nA plain, recursively converted `dict` \xe2\x80\x94 handy for `json.dumps` or `pprint`."},
    {"__reduce__", object_reduce, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef object_getset[] = {
    {"__type__", object_get_type, nullptr, "The name of the model this object was deserialized from.", nullptr},
    {"__dict__", object_get_dict, object_set_dict, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMappingMethods object_mapping = {object_length, object_subscript, nullptr};
PySequenceMethods object_sequence = {object_length, nullptr, nullptr, nullptr, nullptr,
                                     nullptr,       nullptr, object_contains, nullptr, nullptr};

}  // namespace

namespace {
PyTypeObject* adopted_type = nullptr;
}  // namespace

void adopt_object_type(PyTypeObject* type) { adopted_type = type; }

PyTypeObject* object_type() {
  if (adopted_type != nullptr) return adopted_type;
  PyTypeObject* t = &object_type_object;
  if (t->tp_flags & Py_TPFLAGS_READY) return t;
  t->tp_name = "zavlek.rir.Object";
  t->tp_basicsize = sizeof(ObjectData);
  t->tp_itemsize = 0;
  t->tp_dealloc = object_dealloc;
  t->tp_repr = object_repr_slot;
  t->tp_as_sequence = &object_sequence;
  t->tp_as_mapping = &object_mapping;
  t->tp_hash = PyObject_HashNotImplemented;
  t->tp_getattro = object_getattro;
  t->tp_setattro = object_setattro;
  t->tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t->tp_doc =
      "Object(type_name, fields=None)\n--\n\n"
      "A model instance: an ordered set of named fields plus the name of the model type it came from.";
  t->tp_richcompare = object_richcompare;
  t->tp_iter = object_iter;
  t->tp_methods = object_methods;
  t->tp_getset = object_getset;
  t->tp_new = object_new;
  check_rc(PyType_Ready(t));
  return t;
}

PyObject* class_attribute(PyObject* self, PyObject* name) {
  // A name that is not a `str` gets the interpreter's own error.
  if (!PyUnicode_Check(name)) return PyObject_GenericGetAttr(self, name);
  PyTypeObject* type = Py_TYPE(self);
  PyObject* attribute = _PyType_Lookup(type, name);  // borrowed
  if (attribute == nullptr) return nullptr;
  if (descrgetfunc get = Py_TYPE(attribute)->tp_descr_get) {
    return get(attribute, self, reinterpret_cast<PyObject*>(type));
  }
  return new_ref(attribute);
}

Py_ssize_t find_field(ObjectData* o, PyObject* key) {
  const Shape* shape = o->shape;
  for (Py_ssize_t i = 0; i < shape->count; ++i) {
    if (shape->names[i].str == key) return i;
  }
  const std::string_view text = utf8(key);
  for (Py_ssize_t i = 0; i < shape->count; ++i) {
    const FieldName& name = shape->names[i];
    if (static_cast<std::size_t>(name.size) == text.size() && std::memcmp(name.utf8, text.data(), text.size()) == 0) {
      return i;
    }
  }
  return -1;
}

Py_ssize_t find_key(ObjectData* o, PyObject* key) {
  check_key(key);
  try {
    return find_field(o, key);
  } catch (const Raised&) {
    add_note("name");
    throw;
  }
}

PyObject* object_keys(ObjectData* o) {
  Ref list = Ref::checked(PyList_New(o->shape->count));
  report_objects(1, static_cast<std::size_t>(o->shape->count) * sizeof(PyObject*));
  for (Py_ssize_t i = 0; i < o->shape->count; ++i) {
    Py_INCREF(o->shape->names[i].str);
    PyList_SET_ITEM(list.get(), i, o->shape->names[i].str);
  }
  return list.release();
}

PyObject* object_items(ObjectData* o) {
  Ref list = Ref::checked(PyList_New(o->shape->count));
  report_objects(1 + static_cast<std::size_t>(o->shape->count),
                 static_cast<std::size_t>(o->shape->count) * 3 * sizeof(PyObject*));
  for (Py_ssize_t i = 0; i < o->shape->count; ++i) {
    PyList_SET_ITEM(list.get(), i, check(PyTuple_Pack(2, o->shape->names[i].str, o->values[i])));
  }
  return list.release();
}

namespace {

void append_replacing_surrogates(std::string& text, PyObject* s) {
  const Py_ssize_t length = PyUnicode_GetLength(s);
  if (length < 0) raise();
  for (Py_ssize_t i = 0; i < length; ++i) {
    Py_UCS4 c = PyUnicode_ReadChar(s, i);
    if (c == static_cast<Py_UCS4>(-1) && PyErr_Occurred()) raise();
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (c >> 18));
      text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

}  // namespace

PyObject* object_repr(ObjectData* o) {
  std::string text(utf8(o->type_name));
  text += '(';
  for (Py_ssize_t i = 0; i < o->shape->count; ++i) {
    if (i > 0) text += ", ";
    text.append(o->shape->names[i].utf8, o->shape->names[i].size);
    text += '=';
    Ref r;
    {
      const RecursionGuard nested(" while getting the repr of an object");
      r = Ref::checked(PyObject_Repr(o->values[i]));
    }
    Py_ssize_t size = 0;
    if (const char* data = PyUnicode_AsUTF8AndSize(r.get(), &size)) {
      // The value's repr, seen from here, and its text as UTF-8.
      report_objects(1, static_cast<std::size_t>(size));
      text.append(data, static_cast<std::size_t>(size));
      continue;
    }
    // Lone surrogates (only in reprs made by Python code): each becomes one
    // U+FFFD.
    PyErr_Clear();
    append_replacing_surrogates(text, r.get());
  }
  text += ')';
  report_objects(1, text.size());
  return new_str(text);
}

}  // namespace zavlek::py
