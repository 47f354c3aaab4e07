// The Python side of the writer protocol (models/writer.h): builds the
// Python objects of a record tree.
//
// - a record becomes an instance of its record class (the registry);
// - a map becomes an instance of the class named by its hint, or a `dict`
//   when it has none;
// - a sequence becomes a `list` of exactly its size;
// - scalars become `bool`, `int`, `float`, `str` or `None`.
//
// Every call returns false on failure: the Python exception (or a message
// that becomes a ValueError) is kept, and `take` raises it. Whatever was
// built before the failure is released with the writer.
//
// A writer given the owner of a document's records defers the records
// nested in what it writes: each becomes an Object of its class whose
// fields are built on first use (object.h), so that reading a few fields of
// a large document builds little more than what is read.
#pragma once

#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json_writer.h"
#include "models/record.h"
#include "models/writer.h"
#include "object.h"
#include "py.h"

namespace zavlek::py {

class PyWriter {
 public:
  PyWriter() = default;
  // Defers the records nested in what is written, keeping them alive
  // through `owner`. With `fields_only`, the record written at the top
  // level gives its field values (take_fields) instead of an Object.
  explicit PyWriter(Owner owner, bool fields_only = false)
      : owner_(std::move(owner)), fields_only_(fields_only) {}
  PyWriter(const PyWriter&) = delete;
  PyWriter& operator=(const PyWriter&) = delete;
  ~PyWriter();

  bool null();
  bool boolean(bool value);
  bool u64(std::uint64_t value);
  bool i64(std::int64_t value);
  bool f64(double value);
  bool str(std::string_view value);

  bool begin_struct(const RecordInfo& info);
  bool field(const RecordInfo& info, std::size_t index);
  bool end_struct(const RecordInfo& info);

  bool begin_map(std::string_view hint, std::size_t size);
  bool key(std::string_view key);
  bool end_map();

  bool begin_seq(std::size_t size);
  bool element();
  bool end_seq();

  bool fail(std::string_view message);

  // Whether the record of `info` about to be written is taken whole by
  // `defer` (models/record.h asks): nested records of a writer with an
  // owner, unless their class has been given a construction of its own.
  bool defers(const RecordInfo& info);
  template <class R>
  bool defer(const R& record);

  // The one complete value written, as a new reference. Raises the kept
  // failure (a message as ValueError) when writing failed or nothing
  // complete was written.
  Ref take();
  // The field values of the top-level record of a `fields_only` writer:
  // `count` new references into `values`. Raises as `take`.
  void take_fields(PyObject** values, std::size_t count);

 private:
  enum class Kind : std::uint8_t { Struct, Map, Seq };
  struct Frame {
    Kind kind;
    std::size_t base;             // first value of this frame on `values_`
    const RecordInfo* info;       // Struct
    PyObject* dict;               // Map
    PyObject* pending;            // Map: the key waiting for its value
    std::string_view hint;        // Map
  };

  // Places a finished value (a new reference, or null for a failed C API
  // call) where the innermost open container expects it.
  bool put(PyObject* value);
  bool put_deferred(const RecordInfo& info, const void* record, const DeferredOps& ops);
  bool python_failed();
  bool failed(std::string message);

  Owner owner_;
  bool fields_only_ = false;
  std::vector<PyObject*> fields_;  // the top-level record's values (fields_only)
  std::vector<Frame> frames_;
  std::size_t made_ = 0;        // Python objects made, and the bytes of their
  std::size_t text_bytes_ = 0;  // texts: reported to the collector (memory.h)
  std::vector<PyObject*> values_;  // fields of open records, elements of open lists
  PyObject* result_ = nullptr;
  bool failed_ = false;
  std::string message_;  // a failure that is a message, not a Python exception
  bool python_error_ = false;
  PyObject* error_type_ = nullptr;
  PyObject* error_value_ = nullptr;
  PyObject* error_tb_ = nullptr;
};

// The fields and the plain text of a deferred record of type R.
template <class R>
struct DeferredRecord {
  static void build(const void* record, const Owner& owner, PyObject** values) {
    PyWriter w(owner, true);
    models::write_whole(w, *static_cast<const R*>(record));
    w.take_fields(values, models::whole_info<R>().count);
  }
  static bool plain(const void* record, std::string& out, std::string& error) {
    json::JsonWriter w(json::JsonWriter::Style::Compact);
    if (!models::Codec<R>::write(w, *static_cast<const R*>(record), R::kName)) {
      error = w.error();
      return false;
    }
    out = w.take();
    return true;
  }
  static constexpr DeferredOps ops{&build, &plain};
};

template <class R>
bool PyWriter::defer(const R& record) {
  return put_deferred(models::whole_info<R>(), &record, DeferredRecord<R>::ops);
}

}  // namespace zavlek::py
