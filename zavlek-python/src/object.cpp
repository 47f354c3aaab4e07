#include "object.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "py.h"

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

// The classes of the registry, for a quick exact-class test.
std::unordered_set<PyTypeObject*> registry_classes;

bool is_registry_class(PyTypeObject* type) { return registry_classes.count(type) != 0; }

// PyPy's slot wrappers and method descriptors do not always check the
// receiver (`Object.__getitem__(5, "x")`); a wrong one must never be read as
// an Object.
void check_receiver(PyObject* self) {
  PyTypeObject* type = Py_TYPE(self);
  if (type != object_type() && !is_registry_class(type) && !PyObject_TypeCheck(self, object_type())) {
    raise_type_mismatch(self, "Object");
  }
}

ObjectData* data_of(PyObject* self) {
  check_receiver(self);
  auto* o = reinterpret_cast<ObjectData*>(self);
  if (o->type_name == nullptr) {
    // object.__new__(cls) on PyPy gives a zero-filled instance.
    raise_text(PyExc_TypeError, "uninitialised " + std::string(Py_TYPE(self)->tp_name) +
                                    " instance: Object instances are made by calling the class");
  }
  return o;
}

// Allocates an instance of `cls` holding the three parts; steals all of them
// (also on failure).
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
  return self;
}

// A new reference to a `str` holding the text of `s` (a `str` or an instance
// of a subclass). Names are texts: what a subclass adds must not come back
// from `__type__`, `keys()` and the like.
PyObject* exact_str(PyObject* s) {
  if (PyUnicode_CheckExact(s)) return new_ref(s);
  return new_str(utf8(s));
}

PyObject** allocate_values(Py_ssize_t count) {
  auto* values = static_cast<PyObject**>(std::malloc(sizeof(PyObject*) * (count > 0 ? count : 1)));
  if (values == nullptr) throw std::bad_alloc();
  return values;
}

// A new instance of `cls` from a `str` type name and a dict (or null).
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
  return fill_instance(cls, exact_str(type_name), shape, values);
}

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
  if (o->shape != nullptr) {
    for (Py_ssize_t i = 0; i < o->shape->count; ++i) Py_XDECREF(o->values[i]);
    release_shape(o->shape);
  }
  std::free(o->values);
  Py_XDECREF(o->type_name);
  Py_TYPE(self)->tp_free(self);
}

PyObject* object_get_type(PyObject* self, void*) {
  return guard<PyObject*>(nullptr, [&] {
    ObjectData* o = data_of(self);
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
    ObjectData* o = data_of(self);
    static const char* const fixed[] = {"__type__", "keys", "values", "items", "to_dict"};
    Ref list = Ref::checked(PyList_New(5 + o->shape->count));
    for (Py_ssize_t i = 0; i < 5; ++i) PyList_SET_ITEM(list.get(), i, check(PyUnicode_FromString(fixed[i])));
    for (Py_ssize_t i = 0; i < o->shape->count; ++i) {
      Py_INCREF(o->shape->names[i].str);
      PyList_SET_ITEM(list.get(), 5 + i, o->shape->names[i].str);
    }
    return list.release();
  });
}

PyObject* object_keys_method(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] { return object_keys(data_of(self)); });
}

PyObject* object_values_method(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] {
    ObjectData* o = data_of(self);
    Ref list = Ref::checked(PyList_New(o->shape->count));
    for (Py_ssize_t i = 0; i < o->shape->count; ++i) {
      Py_INCREF(o->values[i]);
      PyList_SET_ITEM(list.get(), i, o->values[i]);
    }
    return list.release();
  });
}

PyObject* object_items_method(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] { return object_items(data_of(self)); });
}

PyObject* object_to_dict_method(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] { return object_to_dict(data_of(self)); });
}

PyObject* object_subscript(PyObject* self, PyObject* key) {
  return guard<PyObject*>(nullptr, [&] {
    ObjectData* o = data_of(self);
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
    return find_key(data_of(self), key) >= 0 ? 1 : 0;
  });
}

Py_ssize_t object_length(PyObject* self) {
  return guard<Py_ssize_t>(-1, [&] { return data_of(self)->shape->count; });
}

PyObject* object_iter(PyObject* self) {
  return guard<PyObject*>(nullptr, [&] {
    Ref keys = Ref::checked(object_keys(data_of(self)));
    return check(PyObject_GetIter(keys.get()));
  });
}

PyObject* object_repr_slot(PyObject* self) {
  return guard<PyObject*>(nullptr, [&] { return object_repr(data_of(self)); });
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
    Ref result = Ref::checked(PyObject_RichCompare(a->values[i], b->values[i], Py_EQ));
    if (check_rc(PyObject_IsTrue(result.get())) == 0) return false;
  }
  return true;
}

PyObject* object_richcompare(PyObject* self, PyObject* other, int op) {
  return guard<PyObject*>(nullptr, [&]() -> PyObject* {
    if (op == Py_EQ) {
      ObjectData* a = data_of(self);
      if (!is_object(other)) Py_RETURN_FALSE;
      const bool equal = objects_equal(a, data_of(other));
      return new_ref(equal ? Py_True : Py_False);
    }
    if (op == Py_NE) {
      data_of(self);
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

// --- Plain conversion ---------------------------------------------------------------------
//
// Under PyPy, every dict or list made through the C API costs several times
// what interpreted code pays for it (each gets a C-level twin tied to it),
// and a to_dict result consists of little else. So the conversion runs in
// two steps: the walk below writes a postfix program (the values to keep,
// borrowed, and the steps that build dicts and lists from them) into one
// tuple, and a small interpreted function, which the JIT compiles, runs it.
// The walk runs no Python code, so nothing can change the tree under it.
// Exact dicts (the maps and free-form values of a record tree) are not read
// by the walk: reading a dict's entries through the C API costs far more
// under PyPy than the interpreted copy, so the program holds the dict itself
// and the build copies it, handing values that are not plain leaves back to
// the walk. The build runs only the hashing of dict keys.

// Bounds the recursion for values built by Python code (a list holding
// itself, or very deep nesting); document trees stay far below it.
constexpr int kMaxPlainDepth = 1000;

constexpr const char* kBuildSource = R"(
OBJECT = object()
LIST = object()
DICT = object()
MAP = object()


# The names this code uses are bound as defaults: its globals are a plain
# dict, where every lookup of a global or builtin name is a dict lookup.
def build(program, OBJECT=OBJECT, LIST=LIST, DICT=DICT, MAP=MAP, plain=plain, len=len, type=type, str=str,
          int=int, float=float, bool=bool):
    # OBJECT names: a dict of the last len(names) values under these names.
    # LIST n: a list of the last n values.  DICT n: a dict of the last n
    # key, value pairs.  MAP d depth: a copy of dict d, its values made plain
    # (`plain`, the walk, for those that are not leaves).  Anything else: a
    # value as it is.
    stack = []
    push = stack.append
    i = 0
    n = len(program)
    while i < n:
        op = program[i]
        i += 1
        if op is OBJECT:
            names = program[i]
            i += 1
            base = len(stack) - len(names)
            j = base
            d = {}
            for name in names:
                d[name] = stack[j]
                j += 1
            del stack[base:]
            push(d)
        elif op is LIST:
            base = len(stack) - program[i]
            i += 1
            items = stack[base:]
            del stack[base:]
            push(items)
        elif op is MAP:
            source = program[i]
            depth = program[i + 1]
            i += 2
            d = {}
            for key, value in source.items():
                t = type(value)
                if t is str or value is None or t is int or t is float or t is bool:
                    d[key] = value
                else:
                    d[key] = plain(value, depth)
            push(d)
        elif op is DICT:
            base = len(stack) - 2 * program[i]
            i += 1
            d = {}
            for j in range(base, len(stack), 2):
                d[stack[j]] = stack[j + 1]
            del stack[base:]
            push(d)
        else:
            push(op)
    return stack[0]
)";

constexpr Py_ssize_t kCachedCounts = 256;

struct PlainBuilder {
  PyObject* build;
  PyObject* object_op;
  PyObject* list_op;
  PyObject* dict_op;
  PyObject* map_op;
  PyObject* counts[kCachedCounts];
};

PyObject* plain_method(PyObject*, PyObject* args);
PyMethodDef plain_method_def = {"plain", plain_method, METH_VARARGS, nullptr};

// Made on the first conversion and kept for the whole process.
const PlainBuilder& plain_builder() {
  static PlainBuilder* builder = nullptr;
  if (builder != nullptr) return *builder;
  Ref globals = Ref::checked(PyDict_New());
  check_rc(PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins()));
  Ref plain = Ref::checked(PyCFunction_New(&plain_method_def, nullptr));
  check_rc(PyDict_SetItemString(globals.get(), "plain", plain.get()));
  Ref ran = Ref::checked(PyRun_String(kBuildSource, Py_file_input, globals.get(), globals.get()));
  auto take = [&](const char* name) {
    PyObject* value = PyDict_GetItemString(globals.get(), name);
    if (value == nullptr) throw std::logic_error("the plain builder lacks a name");
    return new_ref(value);
  };
  auto* made = new PlainBuilder{take("build"), take("OBJECT"), take("LIST"), take("DICT"), take("MAP"), {}};
  for (Py_ssize_t i = 0; i < kCachedCounts; ++i) made->counts[i] = check(PyLong_FromSsize_t(i));
  builder = made;
  return *builder;
}

// The names of a shape as a tuple, made on first use and kept with the
// shape.
PyObject* names_tuple(Shape* shape) {
  if (shape->names_tuple == nullptr) {
    PyObject* names = check(PyTuple_New(shape->count));
    for (Py_ssize_t i = 0; i < shape->count; ++i) PyTuple_SET_ITEM(names, i, new_ref(shape->names[i].str));
    shape->names_tuple = names;
  }
  return shape->names_tuple;
}

class PlainProgram {
 public:
  // `copy_dicts`: whether the build copies exact dicts. A value the build
  // hands back is walked whole, so that the walk and the build never take
  // turns more than once however deep the dicts nest.
  PlainProgram(const PlainBuilder& builder, bool copy_dicts) : builder_(builder), copy_dicts_(copy_dicts) {}

  void value(PyObject* value, int depth) {
    if (depth > kMaxPlainDepth) {
      raise_text(PyExc_RecursionError, "maximum recursion depth exceeded while converting to a plain dict");
    }
    // The common leaves first: these tests are inline, while the subclass
    // test of `is_object` is a call into the interpreter.
    if (PyUnicode_CheckExact(value) || PyLong_CheckExact(value) || value == Py_None || PyBool_Check(value) ||
        PyFloat_CheckExact(value)) {
      ops_.push_back(value);
    } else if (Py_TYPE(value) == object_type() || is_registry_class(Py_TYPE(value))) {
      object(data_of(value), depth);
    } else if (PyList_Check(value)) {
      const Py_ssize_t size = PyList_GET_SIZE(value);
      if (size > 0) {
        // The list cannot change while the walk runs.
        PyObject** items = PySequence_Fast_ITEMS(value);
        if (items == nullptr) raise();
        for (Py_ssize_t i = 0; i < size; ++i) this->value(items[i], depth + 1);
      }
      step(builder_.list_op, size);
    } else if (copy_dicts_ && PyDict_CheckExact(value)) {
      ops_.push_back(builder_.map_op);
      ops_.push_back(value);
      number(depth + 1);
    } else if (PyDict_Check(value)) {
      DictEntries entries = dict_entries(value);
      for (Py_ssize_t i = 0; i < entries.size; ++i) {
        ops_.push_back(entries.keys[i]);
        this->value(entries.values[i], depth + 1);
      }
      step(builder_.dict_op, entries.size);
      // The lists hold the entries until the program is run.
      owned_.push_back(std::move(entries.key_list));
      owned_.push_back(std::move(entries.value_list));
    } else if (is_object(value)) {
      object(data_of(value), depth);
    } else {
      ops_.push_back(value);
    }
  }

  void object(ObjectData* o, int depth) {
    for (Py_ssize_t i = 0; i < o->shape->count; ++i) value(o->values[i], depth + 1);
    ops_.push_back(builder_.object_op);
    ops_.push_back(names_tuple(o->shape));
  }

  // Runs the program: the plain value of the walked tree.
  PyObject* run() {
    const auto size = static_cast<Py_ssize_t>(ops_.size());
    Ref program = Ref::checked(PyTuple_New(size));
    for (Py_ssize_t i = 0; i < size; ++i) PyTuple_SET_ITEM(program.get(), i, new_ref(ops_[static_cast<std::size_t>(i)]));
    return check(PyObject_CallOneArg(builder_.build, program.get()));
  }

 private:
  void step(PyObject* op, Py_ssize_t count) {
    ops_.push_back(op);
    number(count);
  }

  void number(Py_ssize_t n) {
    if (n < kCachedCounts) {
      ops_.push_back(builder_.counts[n]);
    } else {
      owned_.push_back(Ref::checked(PyLong_FromSsize_t(n)));
      ops_.push_back(owned_.back().get());
    }
  }

  const PlainBuilder& builder_;
  const bool copy_dicts_;
  std::vector<PyObject*> ops_;  // borrowed from the tree, the builder or owned_
  std::vector<Ref> owned_;
};

// plain(value, depth): the plain form of a value met in a dict the build
// copies, at the depth of its dict's entries.
PyObject* plain_method(PyObject*, PyObject* args) {
  return guard<PyObject*>(nullptr, [&] {
    PyObject* value = nullptr;
    Py_ssize_t depth = 0;
    if (!PyArg_ParseTuple(args, "On:plain", &value, &depth)) raise();
    PlainProgram program(plain_builder(), false);
    program.value(value, static_cast<int>(depth));
    return program.run();
  });
}

// --- Registry -----------------------------------------------------------------------------

PyObject* classes = nullptr;  // CLASSES: record name -> class
std::vector<PyObject*> protected_classes;

void publish(PyObject* name, PyObject* cls) {
  Ref module = Ref::steal(PyImport_ImportModule("zavlek.rir"));
  if (!module) {
    PyErr_Clear();  // no package module: nothing is published
    return;
  }
  // The document classes share their names with the root records; a
  // record class must not take the place of a document class there.
  Ref current = Ref::steal(PyObject_GetAttr(module.get(), name));
  if (!current) {
    PyErr_Clear();
  } else {
    for (PyObject* kept : protected_classes) {
      if (current.get() == kept) return;
    }
  }
  check_rc(PyObject_SetAttr(module.get(), name, cls));
}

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
  for (Py_ssize_t i = 0; i < o->shape->count; ++i) {
    Py_INCREF(o->shape->names[i].str);
    PyList_SET_ITEM(list.get(), i, o->shape->names[i].str);
  }
  return list.release();
}

PyObject* object_items(ObjectData* o) {
  Ref list = Ref::checked(PyList_New(o->shape->count));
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
    Ref r = Ref::checked(PyObject_Repr(o->values[i]));
    Py_ssize_t size = 0;
    if (const char* data = PyUnicode_AsUTF8AndSize(r.get(), &size)) {
      text.append(data, static_cast<std::size_t>(size));
      continue;
    }
    // Lone surrogates (only in reprs made by Python code): each becomes one
    // U+FFFD.
    PyErr_Clear();
    append_replacing_surrogates(text, r.get());
  }
  text += ')';
  return new_str(text);
}

PyObject* object_to_dict(ObjectData* o) {
  PlainProgram program(plain_builder(), true);
  program.object(o, 0);
  return program.run();
}

// --- Registry -------------------------------------------------------------------------------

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
