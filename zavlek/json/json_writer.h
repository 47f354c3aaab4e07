// JSON text, implementing the writer protocol of models/writer.h. Pretty
// (the default): two-space indent, ": " after member names, one member per
// line, "{}"/"[]" for empty containers, no trailing newline. Compact: no
// whitespace at all, and NaN and the infinities as the tokens NaN, Infinity
// and -Infinity, which Python's json module reads back as those floats; the
// Python module hands such text to the interpreter's own JSON reader to
// make a document's plain dicts and lists.
//
// The text is written into `Out`: a std::string (JsonWriter), or a
// GrowingText, which grows without copying the text, for texts whose size
// is not known before they are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/growing_text.h"
#include "models/writer.h"

namespace zavlek::json {

enum class JsonStyle : unsigned char { Pretty, Compact };

template <class Out>
class BasicJsonWriter {
 public:
  using Style = JsonStyle;

  // `expected_size`: room for that much text is made at once, so that a
  // large text is not copied as it grows.
  explicit BasicJsonWriter(Style style = Style::Pretty, std::size_t expected_size = 0);

  bool null();
  bool boolean(bool value);
  bool u64(std::uint64_t value);
  bool i64(std::int64_t value);
  // NaN and infinities have no JSON form: written as null (Pretty) or as
  // Python's tokens (Compact).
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

  // The text written so far; `take` hands it over and leaves the writer empty.
  Out take();
  const Out& text() const { return out_; }
  const std::string& error() const { return error_; }

 private:
  void open(char bracket);
  void close(char bracket);
  void member();  // separator, newline and indent before a member or element
  void newline_indent();
  void quoted(std::string_view text);

  Out out_;
  std::string error_;
  Style style_;
  std::size_t level_ = 0;
  // Whether the innermost open container has had a member yet; a member's
  // nested container clears it while open and sets it again when closed.
  bool has_members_ = false;
};

extern template class BasicJsonWriter<std::string>;
extern template class BasicJsonWriter<GrowingText>;

// The writer of a std::string.
using JsonWriter = BasicJsonWriter<std::string>;

}  // namespace zavlek::json
