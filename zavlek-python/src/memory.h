// Telling PyPy's collector about memory it cannot see.
//
// Under PyPy, what a document holds (its text, its records) and the C-level
// twin of every object that passes through the C API live outside the
// collector's heap: it neither counts them nor knows that a collection
// would free them. A loop that loads, browses or converts documents and
// drops them then grows the process without bound, since nothing makes the
// collector run. So such memory is reported as memory pressure where it is
// made (a loaded document, a text handed over, the result of a call into
// interpreted code), which brings the next major collection forward. PyPy
// takes nothing back when it is freed (its count starts anew at each major
// collection).
#pragma once

#include <cstddef>

namespace zavlek::py {

// What a Python object made through the C API costs beyond what the
// collector sees (its twin and its slots); measured, for the common kinds.
constexpr std::size_t kObjectBytes = 160;

// Reads from the collector what the reports are scaled by (memory.cpp);
// once, at start-up (start_up.h). Until then reports are taken as they are.
void measure_collector();

// Reports `bytes` of memory that the collector cannot see, made now.
void report_memory(std::size_t bytes);

// Null when the collector's figures that the reports are scaled by were
// found at start-up (its nursery size, from PyPy's gc.get_stats()); else
// what is done without them, which a test reports as a fast path lost.
const char* collector_slow_path();

// Reports `count` objects made through the C API, and `bytes` of text or
// slots they hold on top of that.
inline void report_objects(std::size_t count, std::size_t bytes = 0) { report_memory(count * kObjectBytes + bytes); }

// What the interpreter makes of a compact JSON text of `size` bytes: the
// dicts, lists and texts its JSON reader makes, and the Objects made of
// them. Measured. The collector sees them, but where the floor of its heap
// is large (memory.cpp) a loop that makes and drops such trees holds many
// of them before a major collection: they are reported as they are made,
// to bring it forward as the memory of the documents does.
inline std::size_t tree_bytes(std::size_t size) { return 4 * size; }

// What a loaded document of a text of `size` bytes holds: the text (or its
// copy), its records and their arena, and a fixed part. Measured.
inline std::size_t document_bytes(std::size_t size) { return 2048 + 3 * size; }

}  // namespace zavlek::py
