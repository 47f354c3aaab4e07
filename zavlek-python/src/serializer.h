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
#pragma once

#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "models/writer.h"
#include "py.h"

namespace zavlek::py {

class PyWriter {
 public:
  PyWriter() = default;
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

  // The one complete value written, as a new reference. Raises the kept
  // failure (a message as ValueError) when writing failed or nothing
  // complete was written.
  Ref take();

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
  bool python_failed();
  bool failed(std::string message);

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

}  // namespace zavlek::py
