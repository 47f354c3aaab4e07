// `_zavlek_hooks`: a test-only module built from the same binding layer and
// writer as `_zavlek`. It drives the Python writer with hand-made records
// and raises an internal fault on request, so that tests can reach paths
// that loading a document never takes. It is not part of the package.

#include <Python.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "json/json_writer.h"
#include "object.h"
#include "plain.h"
#include "registry.h"
#include "py.h"
#include "serializer.h"
#include "start_up.h"

namespace {

using zavlek::RecordInfo;
using zavlek::py::PyWriter;
using zavlek::py::guard;

constexpr std::string_view child_keys[] = {"name", "score"};
const RecordInfo child_info{"HookChild", child_keys, 2};

constexpr std::string_view record_keys[] = {"id", "count", "ratio", "flag", "tags", "child", "extra", "run", "missing"};
const RecordInfo record_info{"HookRecord", record_keys, 9};

template <class W>
bool write_child(W& w, std::string_view name, double score) {
  return w.begin_struct(child_info) && w.field(child_info, 0) && w.str(name) && w.field(child_info, 1) &&
         w.f64(score) && w.end_struct(child_info);
}

template <class W>
bool write_record(W& w, std::int64_t index) {
  const RecordInfo& r = record_info;
  return w.begin_struct(r) &&                                               //
         w.field(r, 0) && w.str("MIT") &&                                   //
         w.field(r, 1) && w.i64(index) &&                                   //
         w.field(r, 2) && w.f64(0.5) &&                                     //
         w.field(r, 3) && w.boolean(true) &&                                //
         w.field(r, 4) && w.begin_seq(2) && w.element() && w.str("a") &&    //
         w.element() && w.str("b\xc3\xa9") && w.end_seq() &&                //
         w.field(r, 5) && write_child(w, "free", 1.5) &&                    //
         w.field(r, 6) && w.begin_map({}, 2) && w.key("b") && w.u64(1) &&   //
         w.key("a") && w.null() && w.end_map() &&                           //
         w.field(r, 7) && w.begin_map("HookRun", 2) && w.key("start_time") && w.str("t0") &&
         w.key("environment") && write_child(w, "env", 2.0) && w.end_map() &&  //
         w.field(r, 8) && w.null() &&                                       //
         w.end_struct(r);
}

// sample() -> one HookRecord as an Object.
PyObject* sample(PyObject*, PyObject*) {
  return guard<PyObject*>(nullptr, [] {
    PyWriter w;
    write_record(w, 7);
    return w.take().release();
  });
}

// many(n) -> a list of n HookRecords.
PyObject* many(PyObject*, PyObject* arg) {
  return guard<PyObject*>(nullptr, [&] {
    const Py_ssize_t n = PyLong_AsSsize_t(arg);
    if (n < 0 && PyErr_Occurred()) zavlek::py::raise();
    PyWriter w;
    if (w.begin_seq(static_cast<std::size_t>(n))) {
      for (Py_ssize_t i = 0; i < n; ++i) {
        if (!w.element() || !write_record(w, i)) break;
      }
      w.end_seq();
    }
    return w.take().release();
  });
}

template <class W>
bool write_scalars(W& w) {
  return w.begin_seq(7) && w.element() && w.u64(std::numeric_limits<std::uint64_t>::max()) && w.element() &&
         w.i64(std::numeric_limits<std::int64_t>::min()) && w.element() &&
         w.f64(std::numeric_limits<double>::quiet_NaN()) && w.element() &&
         w.f64(-std::numeric_limits<double>::infinity()) && w.element() && w.str("") && w.element() &&
         w.str("plain ascii text") && w.element() && w.str("\xc5\xbe\xe2\x82\xac\xf0\x9f\x98\x80") && w.end_seq();
}

// scalars() -> [u64 max, i64 min, nan, -inf, "", "ascii", non-ASCII text]
PyObject* scalars(PyObject*, PyObject*) {
  return guard<PyObject*>(nullptr, [] {
    PyWriter w;
    write_scalars(w);
    return w.take().release();
  });
}

// Floats and texts at their edges, for the plain conversion through JSON.
template <class W>
bool write_edges(W& w) {
  constexpr double kFloats[] = {std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                0.0, -0.0, 1.0, -2.5, 1e16, 1e-7, 123456789012345680.0, 0.1,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min()};
  if (!w.begin_seq(std::size(kFloats) + 5)) return false;
  for (double f : kFloats)
    if (!w.element() || !w.f64(f)) return false;
  return w.element() && w.u64(0) && w.element() && w.i64(-1) && w.element() &&
         w.str(std::string_view("\0\x01\x1f \"\\/\x7f\xc2\x85\xe2\x80\xa8\xef\xbf\xbf", 16)) && w.element() &&
         w.begin_map({}, 3) && w.key("") && w.null() && w.key("\"\n") && w.boolean(false) && w.key("\xf0\x9f\x98\x80") &&
         w.begin_seq(0) && w.end_seq() && w.end_map() && w.element() && w.begin_map({}, 0) && w.end_map() &&
         w.end_seq();
}

// edges() -> the values of write_edges, through the Python writer.
PyObject* edges(PyObject*, PyObject*) {
  return guard<PyObject*>(nullptr, [] {
    PyWriter w;
    write_edges(w);
    return w.take().release();
  });
}

// plain(case) -> what the plain conversion through compact JSON text makes
// of the values of sample(), many(3), scalars() or edges().
PyObject* plain(PyObject*, PyObject* arg) {
  return guard<PyObject*>(nullptr, [&]() -> PyObject* {
    const std::string_view which = zavlek::py::utf8(arg);
    zavlek::json::BasicJsonWriter<zavlek::json::GrowingText> w(zavlek::json::JsonStyle::Compact);
    bool ok = false;
    if (which == "sample") {
      ok = write_record(w, 7);
    } else if (which == "many") {
      ok = w.begin_seq(3);
      for (int i = 0; ok && i < 3; ++i) ok = w.element() && write_record(w, i);
      ok = ok && w.end_seq();
    } else if (which == "scalars") {
      ok = write_scalars(w);
    } else if (which == "edges") {
      ok = write_edges(w);
    }
    if (!ok) zavlek::py::raise_text(PyExc_ValueError, "no such case");
    if (zavlek::py::json_reader() == nullptr) zavlek::py::raise_text(PyExc_RuntimeError, "no JSON reader");
    return zavlek::py::plain_from_json(w.take());
  });
}

// failure(case) -> raises what the writer reports for a failing write.
PyObject* failure(PyObject*, PyObject* arg) {
  return guard<PyObject*>(nullptr, [&] {
    const std::string_view which = zavlek::py::utf8(arg);
    PyWriter w;
    if (which == "custom") {
      // A value's own writer fails in the middle of a record inside a list.
      w.begin_seq(2) && w.element() && write_record(w, 1) && w.element() && w.begin_struct(record_info) &&
          w.field(record_info, 0) && w.fail("can only flatten structs and maps (got a string)");
    } else if (which == "value-before-key") {
      w.begin_map({}, 1) && w.str("orphan");
    } else if (which == "invalid-utf8") {
      w.begin_seq(1) && w.element() && w.str("\xff\xfe");
    } else if (which == "incomplete") {
      w.begin_struct(child_info) && w.field(child_info, 0) && w.str("x") && w.end_struct(child_info);
    }
    return w.take().release();
  });
}

// make(name, fields) -> make_object of the registry, as a hinted map ends.
PyObject* make(PyObject*, PyObject* args) {
  return guard<PyObject*>(nullptr, [&] {
    PyObject *name = nullptr, *fields = nullptr;
    if (!PyArg_ParseTuple(args, "UO!", &name, &PyDict_Type, &fields)) zavlek::py::raise();
    return zavlek::py::make_object(name, fields);
  });
}

// panic() -> raises the panic exception from an unexpected C++ exception.
PyObject* panic(PyObject*, PyObject*) {
  return guard<PyObject*>(nullptr, []() -> PyObject* { throw std::logic_error("internal fault for the test"); });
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

PyMethodDef methods[] = {
    {"sample", sample, METH_NOARGS, nullptr},
    {"many", many, METH_O, nullptr},
    {"scalars", scalars, METH_NOARGS, nullptr},
    {"edges", edges, METH_NOARGS, nullptr},
    {"plain", plain, METH_O, nullptr},
    {"failure", failure, METH_O, nullptr},
    {"make", make, METH_VARARGS, nullptr},
    {"panic", panic, METH_NOARGS, nullptr},
    {"with_signal", with_signal, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef module_def = {PyModuleDef_HEAD_INIT, "_zavlek_hooks", nullptr, -1, methods,
                          nullptr,               nullptr,         nullptr, nullptr};

}  // namespace

// Works with the classes of the loaded `_zavlek`: its `Object` class, and
// its document classes kept from publication.
PyMODINIT_FUNC PyInit__zavlek_hooks(void) {
  return guard<PyObject*>(nullptr, [] {
    using zavlek::py::Ref;
    zavlek::py::take_from_interpreter();
    Ref rir = Ref::checked(PyImport_ImportModule("zavlek._zavlek.rir"));
    Ref object = Ref::checked(PyObject_GetAttrString(rir.get(), "Object"));
    if (!PyType_Check(object.get())) zavlek::py::raise_type_mismatch(object.get(), "type");
    zavlek::py::adopt_object_type(reinterpret_cast<PyTypeObject*>(object.release()));
    for (const char* name : {"LicenseClassifications", "RepositoryConfiguration", "RirResult"}) {
      Ref cls = Ref::checked(PyObject_GetAttrString(rir.get(), name));
      zavlek::py::protect_from_publication(cls.release());
    }
    return zavlek::py::check(PyModule_Create(&module_def));
  });
}
