#include "plain.h"

#include <stdexcept>
#include <utility>
#include <vector>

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

constexpr const char* kBuildSource = R"(
OBJECT = object()
LIST = object()
DICT = object()


def build(program):
    # OBJECT names: a dict of the last len(names) values under these names.
    # LIST n: a list of the last n values.  DICT n: a dict of the last n
    # key, value pairs.  Anything else: a value as it is.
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
            d = {}
            for j in range(len(names)):
                d[names[j]] = stack[base + j]
            del stack[base:]
            push(d)
        elif op is LIST:
            base = len(stack) - program[i]
            i += 1
            items = stack[base:]
            del stack[base:]
            push(items)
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
  PyObject* counts[kCachedCounts];
};

// Made on the first conversion and kept for the whole process.
const PlainBuilder& plain_builder() {
  static PlainBuilder* builder = nullptr;
  if (builder != nullptr) return *builder;
  Ref globals = Ref::checked(PyDict_New());
  check_rc(PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins()));
  Ref ran = Ref::checked(PyRun_String(kBuildSource, Py_file_input, globals.get(), globals.get()));
  auto take = [&](const char* name) {
    PyObject* value = PyDict_GetItemString(globals.get(), name);
    if (value == nullptr) throw std::logic_error("the plain builder lacks a name");
    return new_ref(value);
  };
  auto* made = new PlainBuilder{take("build"), take("OBJECT"), take("LIST"), take("DICT"), {}};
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
