#include "plain.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "handover.h"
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

// Made at start-up and kept for the whole process.
PlainBuilder* builder = nullptr;

const PlainBuilder& plain_builder() {
  if (builder == nullptr) throw std::logic_error("the plain conversion is used before the module's start-up");
  return *builder;
}

void make_plain_builder() {
  if (builder != nullptr) return;
  auto marker = [] { return check(PyObject_CallNoArgs(reinterpret_cast<PyObject*>(&PyBaseObject_Type))); };
  PyObject* object_op = marker();
  PyObject* list_op = marker();
  PyObject* dict_op = marker();
  PyObject* map_op = marker();
  Ref plain = Ref::checked(PyCFunction_New(&plain_method_def, nullptr));
  auto type = [](PyTypeObject& t) { return reinterpret_cast<PyObject*>(&t); };
  PyObject* build = interpreted_function(kBuildSource, "build",
                                         {{"OBJECT", object_op},
                                          {"LIST", list_op},
                                          {"DICT", dict_op},
                                          {"MAP", map_op},
                                          {"plain", plain.get()},
                                          {"str", type(PyUnicode_Type)},
                                          {"int", type(PyLong_Type)},
                                          {"float", type(PyFloat_Type)},
                                          {"bool", type(PyBool_Type)},
                                          {"type", type(PyType_Type)}});
  auto* made = new PlainBuilder{build, object_op, list_op, dict_op, map_op, {}};
  for (Py_ssize_t i = 0; i < kCachedCounts; ++i) made->counts[i] = check(PyLong_FromSsize_t(i));
  builder = made;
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
  // a document's to_dict makes it. The values of all such records are read
  // at once when the walk is over (run), so that the walk itself runs no
  // Python code; the program holds a place for each meanwhile.
  void deferred(const Deferred* d) {
    std::string text, error;
    if (!d->ops->plain(d->record, text, error)) raise_text(PyExc_ValueError, error);
    deferred_text_ += deferred_at_.empty() ? '[' : ',';
    deferred_text_ += text;
    deferred_at_.push_back(ops_.size());
    ops_.push_back(Py_None);
  }

  // Runs the program: the plain value of the walked tree.
  PyObject* run() {
    if (!deferred_at_.empty()) {
      deferred_text_ += ']';
      Ref values = Ref::steal(plain_from_json(std::move(deferred_text_)));
      for (std::size_t i = 0; i < deferred_at_.size(); ++i) {
        owned_.push_back(Ref::checked(PySequence_GetItem(values.get(), static_cast<Py_ssize_t>(i))));
        ops_[deferred_at_[i]] = owned_.back().get();
      }
    }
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
  json::GrowingText deferred_text_;  // a JSON array of the deferred records' values
  std::vector<std::size_t> deferred_at_;  // their places in ops_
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
// buffer (handover.h): the text decoded from it is made by the interpreter
// and never handed to C, so it gets no C-level twin.
constexpr const char* kReadSource = R"(
def read(data, loads=loads, decode=decode, error=error):
    return loads(decode(data, None, True)[0], error)
)";

// Null where the interpreter has no such reader.
PyObject* make_json_reader() {
  Ref module = if_present(PyImport_ImportModule("_pypyjson"), PyExc_ImportError);
  Ref decoder = module ? if_present(PyImport_ImportModule("json.decoder"), PyExc_ImportError) : Ref();
  Ref loads = decoder ? if_present(PyObject_GetAttrString(module.get(), "loads"), PyExc_AttributeError) : Ref();
  Ref error_class =
      loads ? if_present(PyObject_GetAttrString(decoder.get(), "JSONDecodeError"), PyExc_AttributeError) : Ref();
  if (!error_class) return nullptr;
  return interpreted_function(kReadSource, "read",
                              {{"loads", loads.get()}, {"decode", utf8_decoder()}, {"error", error_class.get()}});
}

// Looked up at start-up.
PyObject* reader = nullptr;
bool reader_looked_up = false;

}  // namespace

void prepare_plain() {
  make_plain_builder();
  if (!reader_looked_up) {
    reader = make_json_reader();
    reader_looked_up = true;
  }
}

PyObject* json_reader() {
  if (!reader_looked_up) throw std::logic_error("the JSON reader is used before the module's start-up");
  return reader;
}

PyObject* plain_from_json(json::GrowingText text) {
  report_objects(1);
  return call_with_text(json_reader(), std::move(text));
}

}  // namespace zavlek::py
