#include "memory.h"

#include <Python.h>

#include <cstdlib>
#include <string>

#include "py.h"

namespace zavlek::py {

#ifdef PYPY_VERSION
namespace {

// How much of the memory reported here PyPy lets pile up before a major
// collection, with no other allocation: its collector starts none while its
// heap is below a floor of eight nurseries (or PYPY_GC_MIN), and the nursery
// is half the last-level cache, so on a machine with a large cache that
// floor is gigabytes. Reported as it is, the memory of dropped documents
// would reach the floor before anything is freed. So reports are scaled up
// to weigh against the floor as much as the budget below would; where the
// floor is below the budget, they are reported as they are. A tree of
// objects made through the C API is freed one level per major collection,
// so a loop that drops trees holds a few budgets past its live size.
constexpr double kBudget = 32.0 * (1 << 20);

// A size as PyPy's collector reads it from its environment ("4M", "1GB").
double size_from_environment(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return 0;
  std::string value(text);
  if (value.size() > 1 && (value.back() == 'b' || value.back() == 'B')) value.pop_back();
  double factor = 1;
  switch (value.back()) {
    case 'k': case 'K': factor = 1024.0; break;
    case 'm': case 'M': factor = 1024.0 * 1024; break;
    case 'g': case 'G': factor = 1024.0 * 1024 * 1024; break;
    default: break;
  }
  if (factor != 1) value.pop_back();
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  if (end == value.c_str() || *end != '\0' || number <= 0) return 0;
  return number * factor;
}

// The nursery's size, from the collector's statistics; 0 if they do not
// say.
double nursery_size() {
  // Asked when the first report is made, which may be while an exception
  // is on its way out: it is kept aside meanwhile.
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  Ref gc = Ref::steal(PyImport_ImportModule("gc"));
  Ref stats = gc ? Ref::steal(PyObject_CallMethod(gc.get(), "get_stats", nullptr)) : Ref();
  Ref raw = stats ? Ref::steal(PyObject_GetAttrString(stats.get(), "_s")) : Ref();
  Ref size = raw ? Ref::steal(PyObject_GetAttrString(raw.get(), "nursery_size")) : Ref();
  double result = 0;
  if (size && PyLong_Check(size.get())) result = PyLong_AsDouble(size.get());
  if (PyErr_Occurred() || result < 0) result = 0;
  PyErr_Clear();
  PyErr_Restore(type, value, traceback);
  return result;
}

bool nursery_found = false;

double scale() {
  static double factor = 0;
  if (factor == 0) {
    const double nursery = nursery_size();
    nursery_found = nursery > 0;
    double floor = size_from_environment("PYPY_GC_MIN");
    if (floor == 0) floor = 8 * nursery;
    factor = floor > kBudget ? floor / kBudget : 1;
  }
  return factor;
}

// Reported in batches: one call into the interpreter per this much.
constexpr double kBatch = 1 << 20;
double pending = 0;

}  // namespace

void report_memory(std::size_t bytes) {
  pending += static_cast<double>(bytes) * scale();
  if (pending < kBatch) return;
  // One report is capped: a collection is due long before.
  constexpr double kLargest = static_cast<double>(std::size_t{1} << 40);
  const double now = pending < kLargest ? pending : kLargest;
  pending = 0;
  _PyPyGC_AddMemoryPressure(static_cast<Py_ssize_t>(now));
}

const char* collector_slow_path() {
  scale();
  return nursery_found ? nullptr : "collector: no nursery size in gc.get_stats(), memory reported unscaled";
}
#else
void report_memory(std::size_t) {}
const char* collector_slow_path() { return "collector: not PyPy's, memory not reported"; }
#endif

}  // namespace zavlek::py
