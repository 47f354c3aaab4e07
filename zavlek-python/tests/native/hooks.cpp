// `_zavlek_hooks`: a test-only module built from the same binding layer and
// writer as `_zavlek`, working with the interpreted code of the loaded
// `_zavlek`. It drives the Python writer with hand-made records described
// by hand, says which fast paths of the interpreter are in use, and raises
// an internal fault on request, so that tests can reach what loading a
// document never does. It is not part of the package.

#include <Python.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "description.h"
#include "handover.h"
#include "interpreted.h"
#include "memory.h"
#include "py.h"
#include "start_up.h"
#include "writer.h"

namespace {

using zavlek::RecordInfo;
using zavlek::py::guard;
using zavlek::py::PyWriter;
using zavlek::py::RecordKind;
using zavlek::py::Shape;

constexpr std::string_view child_keys[] = {"name", "score"};
const RecordInfo child_info{"HookChild", child_keys, 2};

constexpr std::string_view record_keys[] = {"id", "count", "ratio", "flag", "tags", "child", "extra", "run", "missing"};
const RecordInfo record_info{"HookRecord", record_keys, 9};

// Their description: a record, a run-like map named by its hint ("HookRun"),
// and a record holding both.
struct HookKinds {
  RecordKind child{"HookChild", {"name", "score"}, &child_info};
  RecordKind run{"HookRun", {"start_time", "environment"}, nullptr};
  RecordKind record{"HookRecord", {std::begin(record_keys), std::end(record_keys)}, &record_info};
  Shape child_shape{Shape::Record, &child};
  Shape run_shape{Shape::Record, &run};
  Shape record_shape{Shape::Record, &record};
  Shape records_shape{Shape::List, nullptr, &record_shape};

  HookKinds() {
    const Shape* plain = &zavlek::py::plain_shape();
    child.fields = {plain, plain};
    run.fields = {plain, &child_shape};
    record.fields = {plain, plain, plain, plain, plain, &child_shape, plain, &run_shape, plain};
    for (RecordKind* kind : {&child, &run, &record}) kind->filled = true;
  }
};

const HookKinds& kinds() {
  static const HookKinds made;
  return made;
}

template <class W>
bool write_child(W& w, std::string_view name, double score) {
  return w.begin_struct(child_info) && w.field(child_info, 0) && w.str(name) && w.field(child_info, 1) &&
         w.f64(score) && w.end_struct(child_info);
}

template <class W>
bool write_record(W& w, std::int64_t index) {
  const RecordInfo& r = record_info;
  return w.begin_struct(r) &&                                              //
         w.field(r, 0) && w.str("MIT") &&                                  //
         w.field(r, 1) && w.i64(index) &&                                  //
         w.field(r, 2) && w.f64(0.5) &&                                    //
         w.field(r, 3) && w.boolean(true) &&                               //
         w.field(r, 4) && w.begin_seq(2) && w.element() && w.str("a") &&   //
         w.element() && w.str("b\xc3\xa9") && w.end_seq() &&               //
         w.field(r, 5) && write_child(w, "free", 1.5) &&                   //
         w.field(r, 6) && w.begin_map({}, 2) && w.key("b") && w.u64(1) &&  //
         w.key("a") && w.null() && w.end_map() &&                          //
         w.field(r, 7) && w.begin_map("HookRun", 2) && w.key("start_time") && w.str("t0") && w.key("environment") &&
         write_child(w, "env", 2.0) && w.end_map() &&  //
         w.field(r, 8) && w.null() &&                  //
         w.end_struct(r);
}

template <class W>
bool write_many(W& w, std::int64_t n) {
  if (!w.begin_seq(static_cast<std::size_t>(n))) return false;
  for (std::int64_t i = 0; i < n; ++i) {
    if (!w.element() || !write_record(w, i)) return false;
  }
  return w.end_seq();
}

template <class W>
bool write_scalars(W& w) {
  return w.begin_seq(7) && w.element() && w.u64(std::numeric_limits<std::uint64_t>::max()) && w.element() &&
         w.i64(std::numeric_limits<std::int64_t>::min()) && w.element() &&
         w.f64(std::numeric_limits<double>::quiet_NaN()) && w.element() &&
         w.f64(-std::numeric_limits<double>::infinity()) && w.element() && w.str("") && w.element() &&
         w.str("plain ascii text") && w.element() && w.str("\xc5\xbe\xe2\x82\xac\xf0\x9f\x98\x80") && w.end_seq();
}

// Floats and texts at their edges.
template <class W>
bool write_edges(W& w) {
  constexpr double kFloats[] = {std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                0.0,
                                -0.0,
                                1.0,
                                -2.5,
                                1e16,
                                1e-7,
                                123456789012345680.0,
                                0.1,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min()};
  if (!w.begin_seq(std::size(kFloats) + 5)) return false;
  for (double f : kFloats)
    if (!w.element() || !w.f64(f)) return false;
  return w.element() && w.u64(0) && w.element() && w.i64(-1) && w.element() &&
         w.str(std::string_view("\0\x01\x1f \"\\/\x7f\xc2\x85\xe2\x80\xa8\xef\xbf\xbf", 16)) && w.element() &&
         w.begin_map({}, 3) && w.key("") && w.null() && w.key("\"\n") && w.boolean(false) &&
         w.key("\xf0\x9f\x98\x80") && w.begin_seq(0) && w.end_seq() && w.end_map() && w.element() &&
         w.begin_map({}, 0) && w.end_map() && w.end_seq();
}

// A case's values written through the Python writer: their text, checked.
zavlek::json::GrowingText written(std::string_view which, const Shape*& shape) {
  if (which == "sample") {
    shape = &kinds().record_shape;
    PyWriter w(*shape);
    write_record(w, 7);
    return w.take();
  }
  if (which == "many") {
    shape = &kinds().records_shape;
    PyWriter w(*shape);
    write_many(w, 3);
    return w.take();
  }
  shape = &zavlek::py::plain_shape();
  PyWriter w(*shape);
  if (which == "scalars") {
    write_scalars(w);
  } else if (which == "edges") {
    write_edges(w);
  } else {
    zavlek::py::raise_text(PyExc_ValueError, "no such case");
  }
  return w.take();
}

// What the module makes of the text: Objects, as a document's values are
// (their records made when first read), or with `plain` the dicts and
// lists a document's to_dict reads.
PyObject* made(zavlek::json::GrowingText text, const Shape& shape, bool plain_values = false) {
  using zavlek::py::interpreted;
  const zavlek::py::Ref buffer = zavlek::py::Ref::steal(zavlek::py::text_buffer(std::move(text)));
  if (plain_values) return zavlek::py::call(interpreted("read_json"), buffer.get()).release();
  PyObject* described = zavlek::py::described(shape);
  return zavlek::py::call(interpreted("value_of"), buffer.get(), described).release();
}

// The Objects of one of written()'s cases.
PyObject* written_objects(std::string_view which) {
  return guard<PyObject*>(nullptr, [&] {
    const Shape* shape = nullptr;
    zavlek::json::GrowingText text = written(which, shape);
    return made(std::move(text), *shape);
  });
}

// sample() -> one HookRecord as an Object.
PyObject* sample(PyObject*, PyObject*) { return written_objects("sample"); }

// many(n) -> a list of n HookRecords.
PyObject* many(PyObject*, PyObject* arg) {
  return guard<PyObject*>(nullptr, [&] {
    const Py_ssize_t n = PyLong_AsSsize_t(arg);
    if (n < 0 && PyErr_Occurred()) zavlek::py::raise();
    PyWriter w(kinds().records_shape);
    write_many(w, n);
    return made(w.take(), kinds().records_shape);
  });
}

// scalars() -> [u64 max, i64 min, nan, -inf, "", "ascii", non-ASCII text]
PyObject* scalars(PyObject*, PyObject*) { return written_objects("scalars"); }

// edges() -> the values of write_edges.
PyObject* edges(PyObject*, PyObject*) { return written_objects("edges"); }

// plain(case) -> the dicts and lists of the text of sample(), many(3),
// scalars() or edges(), made without Objects.
PyObject* plain_values(PyObject*, PyObject* arg) {
  return guard<PyObject*>(nullptr, [&] {
    const Shape* shape = nullptr;
    zavlek::json::GrowingText text = written(zavlek::py::utf8(arg), shape);
    return made(std::move(text), *shape, true);
  });
}

// failure(case) -> raises what the writer reports for a failing write.
PyObject* failure(PyObject*, PyObject* arg) {
  return guard<PyObject*>(nullptr, [&] {
    const std::string_view which = zavlek::py::utf8(arg);
    if (which == "custom") {
      // A value's own writer fails in the middle of a record inside a list.
      PyWriter w(kinds().records_shape);
      w.begin_seq(2) && w.element() && write_record(w, 1) && w.element() && w.begin_struct(record_info) &&
          w.field(record_info, 0) && w.fail("can only flatten structs and maps (got a string)");
      return made(w.take(), kinds().records_shape);
    }
    if (which == "incomplete") {
      PyWriter w(kinds().child_shape);
      w.begin_struct(child_info) && w.field(child_info, 0) && w.str("x") && w.end_struct(child_info);
      return made(w.take(), kinds().child_shape);
    }
    if (which == "record-not-described") {
      // A record where the description holds plain values: a document would
      // get a dict where an Object belongs.
      PyWriter w(zavlek::py::plain_shape());
      w.begin_seq(1) && w.element() && write_child(w, "free", 1.5) && w.end_seq();
      return made(w.take(), zavlek::py::plain_shape());
    }
    if (which == "other-record") {
      PyWriter w(kinds().record_shape);
      write_child(w, "free", 1.5);
      return made(w.take(), kinds().record_shape);
    }
    if (which == "scalar-for-record") {
      PyWriter w(kinds().records_shape);
      w.begin_seq(1) && w.element() && w.str("MIT") && w.end_seq();
      return made(w.take(), kinds().records_shape);
    }
    if (which == "field-out-of-order") {
      PyWriter w(kinds().child_shape);
      w.begin_struct(child_info) && w.field(child_info, 1) && w.f64(1.5);
      return made(w.take(), kinds().child_shape);
    }
    if (which == "run-out-of-order") {
      PyWriter w(kinds().run_shape);
      w.begin_map("HookRun", 2) && w.key("environment") && write_child(w, "env", 2.0);
      return made(w.take(), kinds().run_shape);
    }
    const Shape& plain = zavlek::py::plain_shape();
    PyWriter w(plain);
    if (which == "value-before-key") {
      w.begin_map({}, 1) && w.str("orphan");
    } else if (which == "invalid-utf8") {
      w.begin_seq(1) && w.element() && w.str("\xff\xfe") && w.end_seq();
    }
    return made(w.take(), plain);
  });
}

// make(name, fields) -> make_object of the registry.
PyObject* make(PyObject*, PyObject* args) {
  return guard<PyObject*>(nullptr, [&] {
    PyObject *name = nullptr, *fields = nullptr;
    if (!PyArg_ParseTuple(args, "UO!", &name, &PyDict_Type, &fields)) zavlek::py::raise();
    return zavlek::py::call(zavlek::py::interpreted("make_object"), name, fields).release();
  });
}

// slow_paths() -> what the module does the slow way on this interpreter
// (its private modules or the collector's figures missing): empty when
// every fast path is in use.
PyObject* slow_paths(PyObject*, PyObject*) {
  return guard<PyObject*>(nullptr, [] {
    zavlek::py::Ref paths =
        zavlek::py::call(reinterpret_cast<PyObject*>(&PyList_Type), zavlek::py::interpreted("SLOW_PATHS"));
    if (const char* slow = zavlek::py::collector_slow_path()) {
      zavlek::py::check_rc(PyList_Append(paths.get(), zavlek::py::str(slow).get()));
    }
    return paths.release();
  });
}

// with_signal(signum, function, *args) -> function(*args), with the signal
// `signum` sent to this process first: it arrives before the call starts,
// and no interpreted code runs in between, so its handler is pending while
// the call runs, as if the signal had arrived in the middle of it.
PyObject* with_signal(PyObject*, PyObject* args) {
  return guard<PyObject*>(nullptr, [&] {
    using zavlek::py::Ref;
    if (PyTuple_GET_SIZE(args) < 2) zavlek::py::raise_text(PyExc_TypeError, "with_signal(signum, function, *args)");
    const long signum = PyLong_AsLong(PyTuple_GET_ITEM(args, 0));
    if (signum == -1 && PyErr_Occurred()) zavlek::py::raise();
    Ref rest = Ref::checked(PyTuple_GetSlice(args, 2, PyTuple_GET_SIZE(args)));
    if (std::raise(static_cast<int>(signum)) != 0) zavlek::py::raise_text(PyExc_OSError, "raise failed");
    return zavlek::py::check(PyObject_Call(PyTuple_GET_ITEM(args, 1), rest.get(), nullptr));
  });
}

// panic() -> raises the panic exception from an unexpected C++ exception.
PyObject* panic(PyObject*, PyObject*) {
  return guard<PyObject*>(nullptr, []() -> PyObject* { throw std::logic_error("internal fault for the test"); });
}

PyMethodDef methods[] = {
    {"sample", sample, METH_NOARGS, nullptr},
    {"many", many, METH_O, nullptr},
    {"scalars", scalars, METH_NOARGS, nullptr},
    {"edges", edges, METH_NOARGS, nullptr},
    {"plain", plain_values, METH_O, nullptr},
    {"failure", failure, METH_O, nullptr},
    {"make", make, METH_VARARGS, nullptr},
    {"slow_paths", slow_paths, METH_NOARGS, nullptr},
    {"panic", panic, METH_NOARGS, nullptr},
    {"with_signal", with_signal, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT, "_zavlek_hooks", nullptr, -1, methods, nullptr, nullptr, nullptr, nullptr};

}  // namespace

// Works with the interpreted code of the loaded `_zavlek` (the namespace of
// the functions of its `Object`), so that its objects, classes and registry
// are the module's.
PyMODINIT_FUNC PyInit__zavlek_hooks(void) {
  return guard<PyObject*>(nullptr, [] {
    using zavlek::py::Ref;
    Ref rir = Ref::checked(PyImport_ImportModule("zavlek._zavlek.rir"));
    Ref object = Ref::checked(PyObject_GetAttrString(rir.get(), "Object"));
    Ref keys = Ref::checked(PyObject_GetAttrString(object.get(), "keys"));
    Ref names = Ref::checked(PyObject_GetAttrString(keys.get(), "__globals__"));
    zavlek::py::adopt_interpreted(names.get());
    zavlek::py::take_from_interpreter();
    return zavlek::py::check(PyModule_Create(&module_def));
  });
}
