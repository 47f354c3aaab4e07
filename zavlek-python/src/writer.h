// The Python side of the writer protocol (models/writer.h): the compact
// JSON text that the interpreter's JSON reader turns into dicts and lists
// and the interpreted code into Objects (records.py), checked against the
// description of what it holds (description.h) while it is written.
//
// The checks are those of the protocol (a record's fields in order and all
// of them, a map's values after their keys, one complete value) and the
// description's (a record where one is described, and nowhere else), so
// that a writer that strays from its record's description fails here
// rather than giving Python a plain dict where an Object belongs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "description.h"
#include "json/growing_text.h"
#include "json/json_writer.h"
#include "models/writer.h"

namespace zavlek::py {

class PyWriter {
 public:
  // `shape`: what the one value written holds.
  explicit PyWriter(const Shape& shape);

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

  // The text of the one complete value written. Raises the failure (a
  // message as ValueError) when writing failed or nothing complete was
  // written.
  json::GrowingText take();

  // The kinds of the records written, each once, in the order their first
  // record was completed: a record after the records it holds, as the
  // interpreted code makes the classes of a document's records.
  const std::vector<const RecordKind*>& record_kinds() const { return record_kinds_; }

 private:
  enum class Kind : std::uint8_t { Record, Map, Seq };
  struct Frame {
    Kind kind;
    const RecordKind* record;  // Record, and a map written for a record (a run)
    const Shape* elements;     // Map, Seq: the shape of each value
    std::size_t next;          // Record: the index of the next field or key
    const Shape* pending;      // the shape of the value now due; null when none is
  };

  // The shape of the value now being written, checked to be due; null on
  // failure.
  const Shape* begin_value();
  bool scalar(const Shape* shape);
  bool mismatch(std::string_view what, const Shape& described);
  bool failed(std::string message);
  void completed(const RecordKind& kind);

  // The text starts small and grows without being copied: its size has
  // little to do with the YAML text's, which may hold large values that the
  // records skip.
  json::BasicJsonWriter<json::GrowingText> json_;
  const Shape& top_;
  std::vector<Frame> frames_;
  bool written_ = false;  // a complete value stands at the top level
  std::uint64_t serial_;  // this writer's, among the writers of the process
  std::vector<const RecordKind*> record_kinds_;
  bool failed_ = false;
  std::string message_;
};

}  // namespace zavlek::py
