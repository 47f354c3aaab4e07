#include "json/json_writer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/number_text.h"

namespace zavlek::json {

namespace {

// For each byte: 0 when it is copied as is, else the letter after the
// backslash ('u' for the \u00XX form).
constexpr std::array<char, 256> make_escapes() {
  std::array<char, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 'u';
  t['\b'] = 'b';
  t['\t'] = 't';
  t['\n'] = 'n';
  t['\f'] = 'f';
  t['\r'] = 'r';
  t['"'] = '"';
  t['\\'] = '\\';
  return t;
}

constexpr std::array<char, 256> kEscapes = make_escapes();
constexpr char kHex[] = "0123456789abcdef";

}  // namespace

JsonWriter::JsonWriter(Style style, std::size_t expected_size) : style_(style) {
  out_.reserve(expected_size > 128 ? expected_size : 128);
}

void JsonWriter::newline_indent() {
  if (style_ == Style::Compact) return;
  out_ += '\n';
  out_.append(level_ * 2, ' ');
}

void JsonWriter::open(char bracket) {
  ++level_;
  has_members_ = false;
  out_ += bracket;
}

void JsonWriter::close(char bracket) {
  --level_;
  if (has_members_) newline_indent();
  out_ += bracket;
  // Back in the enclosing container, which holds at least the member just
  // finished.
  has_members_ = true;
}

void JsonWriter::member() {
  if (has_members_) out_ += ',';
  newline_indent();
  has_members_ = true;
}

namespace {

// Whether any of the eight bytes of `word` needs an escape: a control
// character, '"' or '\\'. Bytes of multi-byte UTF-8 sequences never do.
inline bool needs_escape(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const std::uint64_t quote = word ^ (kOnes * '"');
  const std::uint64_t backslash = word ^ (kOnes * '\\');
  const std::uint64_t control = (word - kOnes * 0x20) & ~word;
  const std::uint64_t zero_quote = (quote - kOnes) & ~quote;
  const std::uint64_t zero_backslash = (backslash - kOnes) & ~backslash;
  return ((control | zero_quote | zero_backslash) & kHigh) != 0;
}

}  // namespace

void JsonWriter::quoted(std::string_view text) {
  out_ += '"';
  const char* data = text.data();
  const std::size_t n = text.size();
  std::size_t start = 0;
  std::size_t i = 0;
  // Most texts need no escape at all: skip them eight bytes at a time.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    if (needs_escape(word)) break;
  }
  for (; i < n; ++i) {
    const char e = kEscapes[static_cast<unsigned char>(data[i])];
    if (e == 0) continue;
    out_.append(data + start, i - start);
    start = i + 1;
    if (e == 'u') {
      const auto c = static_cast<unsigned char>(data[i]);
      const char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      out_.append(u, sizeof u);
    } else {
      const char s[2] = {'\\', e};
      out_.append(s, sizeof s);
    }
  }
  out_.append(data + start, n - start);
  out_ += '"';
}

bool JsonWriter::null() {
  out_ += "null";
  return true;
}

bool JsonWriter::boolean(bool value) {
  out_ += value ? "true" : "false";
  return true;
}

bool JsonWriter::u64(std::uint64_t value) {
  base::append_number_text(out_, value);
  return true;
}

bool JsonWriter::i64(std::int64_t value) {
  base::append_number_text(out_, value);
  return true;
}

bool JsonWriter::f64(double value) {
  if (!std::isfinite(value)) {
    if (style_ == Style::Pretty) return null();
    out_ += std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    return true;
  }
  base::append_json_float(out_, value);
  return true;
}

bool JsonWriter::str(std::string_view value) {
  quoted(value);
  return true;
}

bool JsonWriter::begin_struct(const RecordInfo&) {
  open('{');
  return true;
}

bool JsonWriter::field(const RecordInfo& info, std::size_t index) { return key(info.keys[index]); }

bool JsonWriter::end_struct(const RecordInfo&) {
  close('}');
  return true;
}

bool JsonWriter::begin_map(std::string_view, std::size_t) {
  open('{');
  return true;
}

bool JsonWriter::key(std::string_view key) {
  member();
  quoted(key);
  out_ += style_ == Style::Pretty ? ": " : ":";
  return true;
}

bool JsonWriter::end_map() {
  close('}');
  return true;
}

bool JsonWriter::begin_seq(std::size_t) {
  open('[');
  return true;
}

bool JsonWriter::element() {
  member();
  return true;
}

bool JsonWriter::end_seq() {
  close(']');
  return true;
}

bool JsonWriter::fail(std::string_view message) {
  error_.assign(message);
  return false;
}

std::string JsonWriter::take() {
  std::string text = std::move(out_);
  out_.clear();
  level_ = 0;
  has_members_ = false;
  return text;
}

}  // namespace zavlek::json
