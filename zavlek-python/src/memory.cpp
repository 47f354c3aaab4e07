#include "memory.h"

#include <Python.h>

#include <algorithm>

#include "py.h"

namespace zavlek::py {

#ifdef PYPY_VERSION
namespace {

// The garbage that a loop over documents may leave before a major
// collection while the heap is small.
constexpr double kBudget = 32.0 * (1 << 20);
// The collector's own figures (its defaults): its floor, in nurseries, and
// how large the heap may grow, against its live size after a major
// collection, before the next one starts.
constexpr double kFloorNurseries = 8;
constexpr double kMajorCollectionThreshold = 1.82;

// Set at start-up from what the collector says of itself; 0 where it does
// not say, and reports are then taken as they are.
double floor_size = 0;
// gc._get_stats, kept for the whole process.
PyObject* stats_function = nullptr;

// What a byte outside the heap weighs, from the heap's size when it was
// last measured; a byte in the heap weighs one less.
double weight = 1;
// The heap is measured again once this much has been reported (as it was
// made, unweighted) since the last time: often enough to follow a process
// whose heap grows, too seldom to cost anything.
constexpr double kMeasureEvery = 8.0 * (1 << 20);
double since_measured = 0;

// Reported in batches: one call into the interpreter per this much.
constexpr double kBatch = 1 << 20;
double pending = 0;

// The whole number `name` of the collector's figures `stats`, or -1 where
// they have none.
double stat(PyObject* stats, const char* name) {
  Ref value = if_present(PyObject_GetAttrString(stats, name), PyExc_AttributeError);
  if (!value || !PyLong_Check(value.get())) return -1;
  const double bytes = PyLong_AsDouble(value.get());
  if (bytes == -1.0 && PyErr_Occurred()) raise();
  return bytes;
}

Ref collector_stats(PyObject* function) {
  return Ref::checked(PyObject_CallFunctionObjArgs(function, Py_False, nullptr));
}

// The heap's size in the collector's figures `stats`: the objects that
// survived young, the live ones and what has died since the last major
// collection. -1 where the figures do not give it.
double heap_size(PyObject* stats) {
  const double arenas = stat(stats, "total_arena_memory");
  const double large = stat(stats, "total_rawmalloced_memory");
  return arenas < 0 || large < 0 ? -1 : arenas + large;
}

// Weighs reports by the heap's size `heap`.
void weigh(double heap) {
  // The room the collector leaves before its next major collection, and
  // what of it dropped documents may take, as they would with no floor.
  const double room = std::max(floor_size, kMajorCollectionThreshold * heap) - heap;
  const double allowed = std::max(kBudget, (kMajorCollectionThreshold - 1) * heap);
  weight = std::max(1.0, room / allowed);
}

void report(double outside, double in_heap) {
  since_measured += outside + in_heap;
  if (since_measured >= kMeasureEvery && stats_function != nullptr) {
    since_measured = 0;
    const double heap = heap_size(collector_stats(stats_function).get());
    if (heap >= 0) weigh(heap);
  }
  pending += outside * weight + in_heap * (weight - 1);
  if (pending < kBatch) return;
  // One report is capped: a collection is due long before.
  constexpr double kLargest = static_cast<double>(std::size_t{1} << 40);
  const double now = pending < kLargest ? pending : kLargest;
  pending = 0;
  _PyPyGC_AddMemoryPressure(static_cast<Py_ssize_t>(now));
}

}  // namespace

void report_memory(std::size_t bytes) { report(static_cast<double>(bytes), 0); }

void report_in_heap(std::size_t bytes) { report(0, static_cast<double>(bytes)); }

void measure_collector() {
  // The function that gives the collector's statistics, and the nursery's
  // size and the heap's in them. Where any is missing, reports are taken as
  // they are.
  Ref gc = Ref::checked(PyImport_ImportModule("gc"));
  Ref function = if_present(PyObject_GetAttrString(gc.get(), "_get_stats"), PyExc_AttributeError);
  if (!function) return;
  Ref stats = collector_stats(function.get());
  const double nursery = stat(stats.get(), "nursery_size");
  const double heap = heap_size(stats.get());
  if (nursery < 0 || heap < 0) return;
  floor_size = kFloorNurseries * nursery;
  stats_function = function.release();
  weigh(heap);
}

const char* collector_slow_path() {
  return stats_function != nullptr ? nullptr : "collector: no nursery size or heap size in gc, memory reported unweighted";
}
#else
void report_memory(std::size_t) {}
void report_in_heap(std::size_t) {}
void measure_collector() {}
const char* collector_slow_path() { return "collector: not PyPy's, memory not reported"; }
#endif

}  // namespace zavlek::py
