// Telling PyPy's collector about memory it cannot see, or would let pile up.
//
// Under PyPy, what a document holds (its text, its records) and the C-level
// twin of every object that passes through the C API live outside the
// collector's heap: it neither counts them nor knows that a collection
// would free them. A loop that loads, browses or converts documents and
// drops them then grows the process without bound, since nothing makes the
// collector run. So such memory is reported as memory pressure where it is
// made (a loaded document, the result of a call into interpreted code),
// which brings the next major collection forward. PyPy takes nothing back
// when it is freed (its count starts anew at each major collection).
//
// The collector starts no major collection while its heap is below a floor
// of eight nurseries, and the nursery is half the last-level cache: on a
// machine with a large cache that floor is gigabytes, so even what the
// collector does see (the texts and trees the module hands over) would
// pile up to it in a loop that drops them. While the heap is small, reports
// are therefore weighted so that a major collection comes after some tens
// of megabytes of dropped documents, and what the heap holds anyway is
// reported too, by what it weighs beyond itself. Once the heap is large,
// the collector's own pace (a major collection when the heap has grown by
// most of its size) is already what a loop needs: memory outside the heap
// is then reported as it is, and memory in the heap not at all, so that a
// process keeping a large heap does not collect over and over.
#pragma once

#include <cstddef>

namespace zavlek::py {

// What a Python object made through the C API costs beyond what the
// collector sees (its twin and its slots); measured, for the common kinds.
constexpr std::size_t kObjectBytes = 160;

// Reads from the collector what the reports are weighted by (memory.cpp);
// once, at start-up (start_up.h). Until then reports are taken as they are.
void measure_collector();

// Reports `bytes` of memory outside the collector's heap, made now.
void report_memory(std::size_t bytes);

// Reports `bytes` of objects made now in the collector's heap, which it
// counts but which a loop that drops them would let pile up to the floor.
void report_in_heap(std::size_t bytes);

// Null when the collector's figures that the reports are weighted by were
// found at start-up (from PyPy's gc._get_stats()); else
// what is done without them, which a test reports as a fast path lost.
const char* collector_slow_path();

// Reports `count` objects made through the C API.
inline void report_objects(std::size_t count) { report_memory(count * kObjectBytes); }

// What the interpreter makes of a compact JSON text of `size` bytes: the
// dicts, lists and texts its JSON reader makes, and the Objects made of
// them; also what a plain copy of such a tree takes. Measured.
inline std::size_t tree_bytes(std::size_t size) { return 4 * size; }

// What a loaded document of a text of `size` bytes holds: the text (or its
// copy), its records and their arena, and a fixed part. Measured.
inline std::size_t document_bytes(std::size_t size) { return 2048 + 3 * size; }

}  // namespace zavlek::py
