// Telling PyPy's collector about memory it cannot see.
//
// Under PyPy, what a document holds (its text, its records) and the C-level
// twin of every object made through the C API (each str, list, tuple and
// Object that this module makes) live outside the collector's heap: it
// neither counts them nor knows that a collection would free them. A loop
// that loads, browses or converts documents and drops them then grows the
// process without bound, since nothing makes the collector run. So
// everything here that makes such memory reports it as memory pressure,
// which brings the next major collection forward. Memory is reported when
// it is made; PyPy takes nothing back when it is freed (its count starts
// anew at each major collection).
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

// Reports `count` objects made through the C API, and `bytes` of text or
// slots they hold on top of that.
inline void report_objects(std::size_t count, std::size_t bytes = 0) {
  report_memory(count * kObjectBytes + bytes);
}

// What a loaded document of a text of `size` bytes holds: the text (or its
// copy), its records and their arena, and a fixed part. Measured.
inline std::size_t document_bytes(std::size_t size) { return 2048 + 3 * size; }

}  // namespace zavlek::py
