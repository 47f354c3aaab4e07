#include "plain.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "memory.h"
#include "py.h"
#include "registry.h"

namespace zavlek::py {

namespace {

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

// The builder looks nothing up in the builtins (its globals have none):
// what Python code does to them cannot change a conversion. It keeps the
// stack's height itself; the markers and the few types and functions it
// uses are set in its globals by the walk and bound as defaults, since
// every lookup of a global name is a dict lookup.
constexpr const char* kBuildSource = R"(
def build(program, n, OBJECT=OBJECT, LIST=LIST, DICT=DICT, MAP=MAP, plain=plain, str=str, int=int,
          float=float, bool=bool, type=type):
    # OBJECT names count: a dict of the last count values under these
    # names.  LIST count: a list of the last count values.  DICT count: a
    # dict of the last count key, value pairs.  MAP d depth: a copy of dict
    # d, its values made plain (`plain`, the walk, for those that are not
    # leaves).  Anything else: a value as it is.
    stack = []
    push = stack.append
    top = 0
    i = 0
    while i < n:
        op = program[i]
        i += 1
        if op is OBJECT:
            names = program[i]
            base = top - program[i + 1]
            i += 2
            d = {}
            j = base
            for name in names:
                d[name] = stack[j]
                j += 1
            del stack[base:]
            push(d)
            top = base + 1
        elif op is LIST:
            base = top - program[i]
            i += 1
            items = stack[base:]
            del stack[base:]
            push(items)
            top = base + 1
        elif op is DICT:
            base = top - 2 * program[i]
            i += 1
            d = {}
            j = base
            while j < top:
                d[stack[j]] = stack[j + 1]
                j += 2
            del stack[base:]
            push(d)
            top = base + 1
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
            top += 1
        else:
            push(op)
            top += 1
    return stack[0]
)";

constexpr Py_ssize_t kCachedCounts = 256;

// What one step of a program costs outside the collector's heap while it
// runs (its slot in the tuple and the interpreter's view of it); measured.
constexpr std::size_t kOpBytes = 80;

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
  Ref no_builtins = Ref::checked(PyDict_New());
  check_rc(PyDict_SetItemString(globals.get(), "__builtins__", no_builtins.get()));
  auto marker = [&](const char* name) {
    Ref made = Ref::checked(PyObject_CallNoArgs(reinterpret_cast<PyObject*>(&PyBaseObject_Type)));
    check_rc(PyDict_SetItemString(globals.get(), name, made.get()));
    return made.release();
  };
  PyObject* object_op = marker("OBJECT");
  PyObject* list_op = marker("LIST");
  PyObject* dict_op = marker("DICT");
  PyObject* map_op = marker("MAP");
  auto bind = [&](const char* name, PyObject* value) { check_rc(PyDict_SetItemString(globals.get(), name, value)); };
  Ref plain = Ref::checked(PyCFunction_New(&plain_method_def, nullptr));
  bind("plain", plain.get());
  bind("str", reinterpret_cast<PyObject*>(&PyUnicode_Type));
  bind("int", reinterpret_cast<PyObject*>(&PyLong_Type));
  bind("float", reinterpret_cast<PyObject*>(&PyFloat_Type));
  bind("bool", reinterpret_cast<PyObject*>(&PyBool_Type));
  bind("type", reinterpret_cast<PyObject*>(&PyType_Type));
  Ref ran = Ref::checked(PyRun_String(kBuildSource, Py_file_input, globals.get(), globals.get()));
  PyObject* build = PyDict_GetItemString(globals.get(), "build");
  if (build == nullptr) throw std::logic_error("the plain builder lacks its function");
  auto* made = new PlainBuilder{new_ref(build), object_op, list_op, dict_op, map_op, {}};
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
      auto* o = reinterpret_cast<ObjectData*>(value);
      if (o->deferred != nullptr && json_reader() != nullptr) {
        deferred(o->deferred);
      } else {
        object(object_data(value), depth);
      }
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
      push_count(depth + 1);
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
      object(object_data(value), depth);
    } else {
      ops_.push_back(value);
    }
  }

  void object(ObjectData* o, int depth) {
    for (Py_ssize_t i = 0; i < o->shape->count; ++i) value(o->values[i], depth + 1);
    ops_.push_back(builder_.object_op);
    ops_.push_back(names_tuple(o->shape));
    push_count(o->shape->count);
  }

  // A record not yet built: its plain value straight from the record, as
  // a document's to_dict makes it, kept in the program as a finished value.
  void deferred(const Deferred* d) {
    std::string text, error;
    if (!d->ops->plain(d->record, text, error)) raise_text(PyExc_ValueError, error);
    owned_.push_back(Ref::steal(plain_from_json(text)));
    ops_.push_back(owned_.back().get());
  }

  // Runs the program: the plain value of the walked tree.
  PyObject* run() {
    const auto size = static_cast<Py_ssize_t>(ops_.size());
    // The program and what the interpreter makes to run it.
    report_memory(static_cast<std::size_t>(size) * kOpBytes + (owned_.size() + 2) * kObjectBytes);
    Ref program = Ref::checked(PyTuple_New(size));
    for (Py_ssize_t i = 0; i < size; ++i) PyTuple_SET_ITEM(program.get(), i, new_ref(ops_[static_cast<std::size_t>(i)]));
    Ref length = Ref::checked(PyLong_FromSsize_t(size));
    return check(PyObject_CallFunctionObjArgs(builder_.build, program.get(), length.get(), nullptr));
  }

 private:
  void step(PyObject* op, Py_ssize_t count) {
    ops_.push_back(op);
    push_count(count);
  }

  void push_count(Py_ssize_t count) {
    if (count < kCachedCounts) {
      ops_.push_back(builder_.counts[count]);
    } else {
      owned_.push_back(Ref::checked(PyLong_FromSsize_t(count)));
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

}  // namespace

PyObject* object_to_dict(ObjectData* o) {
  PlainProgram program(plain_builder(), true);
  program.object(o, 0);
  return program.run();
}

namespace {

// Runs the interpreter's JSON reader on compact text handed over as a
// `bytearray`: the text decoded from it is made by the interpreter and never
// handed to C, so it gets no C-level twin (a `str` made through the C API
// would keep a C-side copy of the whole text until the collector frees it).
// A memoryview over the C++ text would save one copy, but under PyPy each
// one made through the C API leaks a little memory.
constexpr const char* kReadSource = R"(
def read(data, loads=loads, error=error):
    return loads(data.decode(), error)
)";

// Looked up once per process: null where the interpreter has no such reader.
PyObject* make_json_reader() {
  Ref module = Ref::steal(PyImport_ImportModule("_pypyjson"));
  Ref decoder = module ? Ref::steal(PyImport_ImportModule("json.decoder")) : Ref();
  Ref loads = decoder ? Ref::steal(PyObject_GetAttrString(module.get(), "loads")) : Ref();
  Ref error_class = loads ? Ref::steal(PyObject_GetAttrString(decoder.get(), "JSONDecodeError")) : Ref();
  if (!error_class) {
    PyErr_Clear();
    return nullptr;
  }
  Ref globals = Ref::checked(PyDict_New());
  Ref no_builtins = Ref::checked(PyDict_New());
  check_rc(PyDict_SetItemString(globals.get(), "__builtins__", no_builtins.get()));
  check_rc(PyDict_SetItemString(globals.get(), "loads", loads.get()));
  check_rc(PyDict_SetItemString(globals.get(), "error", error_class.get()));
  Ref ran = Ref::checked(PyRun_String(kReadSource, Py_file_input, globals.get(), globals.get()));
  PyObject* read = PyDict_GetItemString(globals.get(), "read");
  if (read == nullptr) throw std::logic_error("the JSON reader lacks its function");
  return new_ref(read);
}

}  // namespace

PyObject* json_reader() {
  static PyObject* reader = nullptr;
  static bool looked = false;
  if (!looked) {
    reader = make_json_reader();
    looked = true;
  }
  return reader;
}

PyObject* plain_from_json(std::string_view text) {
  Ref data = Ref::checked(PyByteArray_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
  report_objects(2);
  return check(PyObject_CallOneArg(json_reader(), data.get()));
}

}  // namespace zavlek::py
