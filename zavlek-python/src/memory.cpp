#include "memory.h"

#include <Python.h>

#include "py.h"

namespace zavlek::py {

#ifdef PYPY_VERSION
namespace {

// How much of the memory reported here PyPy lets pile up before a major
// collection, with no other allocation: its collector starts none while its
// heap is below a floor of eight nurseries, and the nursery is half the
// last-level cache, so on a machine with a large cache that floor is
// gigabytes. Reported as it is, the memory of dropped documents would reach
// the floor before anything is freed. So reports are scaled up to weigh
// against the floor as much as the budget below would; where the floor is
// below the budget, they are reported as they are. A tree of objects made
// through the C API is freed one level per major collection, so a loop that
// drops trees holds a few budgets past its live size.
constexpr double kBudget = 32.0 * (1 << 20);

// Set at start-up from what the collector says of itself.
double scale = 1;
bool nursery_found = false;

// Reported in batches: one call into the interpreter per this much.
constexpr double kBatch = 1 << 20;
double pending = 0;

}  // namespace

void report_memory(std::size_t bytes) {
  pending += static_cast<double>(bytes) * scale;
  if (pending < kBatch) return;
  // One report is capped: a collection is due long before.
  constexpr double kLargest = static_cast<double>(std::size_t{1} << 40);
  const double now = pending < kLargest ? pending : kLargest;
  pending = 0;
  _PyPyGC_AddMemoryPressure(static_cast<Py_ssize_t>(now));
}

void measure_collector() {
  // The nursery's size, from the collector's statistics; left as it is
  // where they do not say.
  Ref gc = Ref::checked(PyImport_ImportModule("gc"));
  Ref stats = if_present(PyObject_CallMethod(gc.get(), "get_stats", nullptr), PyExc_AttributeError);
  Ref raw = stats ? if_present(PyObject_GetAttrString(stats.get(), "_s"), PyExc_AttributeError) : Ref();
  Ref size = raw ? if_present(PyObject_GetAttrString(raw.get(), "nursery_size"), PyExc_AttributeError) : Ref();
  if (!size || !PyLong_Check(size.get())) return;
  const double nursery = PyLong_AsDouble(size.get());
  if (nursery == -1.0 && PyErr_Occurred()) raise();
  const double floor = 8 * nursery;
  scale = floor > kBudget ? floor / kBudget : 1;
  nursery_found = true;
}

const char* collector_slow_path() {
  return nursery_found ? nullptr : "collector: no nursery size in gc.get_stats(), memory reported unscaled";
}
#else
void report_memory(std::size_t) {}
void measure_collector() {}
const char* collector_slow_path() { return "collector: not PyPy's, memory not reported"; }
#endif

}  // namespace zavlek::py
