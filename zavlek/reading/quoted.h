// How a message quotes the input it complains about.
//
// A quoted value (a scalar's text, a number, an enumeration's value, a
// generic value's debug form) shows at most kQuoteLimit characters. Aliases
// let a small text stand for a value of hundreds of megabytes, and one scalar
// may be as long as the text: a longer value is cut, and a marker says how
// much was left out. Every value that fits is shown exactly as before.
//
// While a storage configuration is read, a quoted value is not shown at all:
// its values may be credentials, and messages end up in logs. kRedacted
// stands in its place; the key path, the kind of value, the expectation and
// the position stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "reading/event_reader.h"

namespace zavlek::reading {

// Characters (code points) shown of one quoted value.
inline constexpr std::uint64_t kQuoteLimit = 4096;

// What a redacted message shows in place of a value.
inline constexpr std::string_view kRedacted = "<redacted>";

// Writes one quoted value into a message: its first kQuoteLimit characters,
// then, for a longer value, the marker "... (N more characters)" ("1 more
// character" for one). Past the limit it only counts, and a long text is
// counted once however often it is written, so a value repeated by aliases
// costs no more than the tree that already holds it.
class QuoteWriter {
 public:
  explicit QuoteWriter(std::string& out) : out_(out) {}
  QuoteWriter(const QuoteWriter&) = delete;
  QuoteWriter& operator=(const QuoteWriter&) = delete;

  // UTF-8 text, cut between two characters where the limit falls.
  void text(std::string_view s);
  // `s` in debug quoting (base/debug_quoted.h).
  void debug_quoted(std::string_view s);
  // Ends the value: the marker, when anything was left out.
  void finish();

 private:
  // Characters of long texts counted past the limit, by the text's first
  // byte (with its size, to tell texts apart). Long texts are the
  // document's own, which stay in place while a message is made.
  using Counts = std::unordered_map<const char*, std::pair<std::size_t, std::uint64_t>>;
  template <class Count>
  static std::uint64_t count_once(Counts& counts, std::string_view s, Count&& count);

  std::string& out_;
  std::uint64_t shown_ = 0;
  std::uint64_t left_ = 0;
  Counts texts_;
  Counts debug_quoted_;
};

// Appends one quoted value to `out`: `write(q)` writes it through a
// QuoteWriter. For messages made outside a document's reading.
template <class Write>
void append_quoted(std::string& out, Write&& write) {
  QuoteWriter q(out);
  write(q);
  q.finish();
}

// The same for a message of the reader `r`: while `r` redacts, kRedacted
// stands in place of the value and `write` is not called.
template <class Write>
void append_quoted(const EventReader& r, std::string& out, Write&& write) {
  if (r.redacting()) {
    out += kRedacted;
    return;
  }
  append_quoted(out, write);
}

}  // namespace zavlek::reading
