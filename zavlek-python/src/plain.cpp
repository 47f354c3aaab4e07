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
// The walk runs no Python code, so nothing can change the tree under it;
// the build runs only the hashing of dict keys.

// Bounds the recursion for values built by Python code (a list holding
// itself, or very deep nesting); document trees stay far below it.
constexpr int kMaxPlainDepth = 1000;

// The builder looks nothing up in the builtins (its globals have none):
// what Python code does to them cannot change a conversion. It keeps the
// stack's height itself, and the markers come from the walk.
constexpr const char* kBuildSource = R"(
def build(program, n):
    # OBJECT names count: a dict of the last count values under these
    # names.  LIST count: a list of the last count values.  DICT count: a
    # dict of the last count key, value pairs.  Anything else: a value as
    # it is.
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
  PyObject* counts[kCachedCounts];
};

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
  Ref ran = Ref::checked(PyRun_String(kBuildSource, Py_file_input, globals.get(), globals.get()));
  PyObject* build = PyDict_GetItemString(globals.get(), "build");
  if (build == nullptr) throw std::logic_error("the plain builder lacks its function");
  auto* made = new PlainBuilder{new_ref(build), object_op, list_op, dict_op, {}};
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
  explicit PlainProgram(const PlainBuilder& builder) : builder_(builder) {}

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
      object(object_data(value), depth);
    } else if (PyList_Check(value)) {
      const Py_ssize_t size = PyList_GET_SIZE(value);
      if (size > 0) {
        // The list cannot change while the walk runs.
        PyObject** items = PySequence_Fast_ITEMS(value);
        if (items == nullptr) raise();
        for (Py_ssize_t i = 0; i < size; ++i) this->value(items[i], depth + 1);
      }
      step(builder_.list_op, size);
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
  std::vector<PyObject*> ops_;  // borrowed from the tree, the builder or owned_
  std::vector<Ref> owned_;
};

}  // namespace

PyObject* object_to_dict(ObjectData* o) {
  PlainProgram program(plain_builder());
  program.object(o, 0);
  return program.run();
}

}  // namespace zavlek::py
