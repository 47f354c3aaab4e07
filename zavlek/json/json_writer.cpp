#include "json/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "reading/scalar.h"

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

JsonWriter::JsonWriter() { out_.reserve(128); }

void JsonWriter::newline_indent() {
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

void JsonWriter::quoted(std::string_view text) {
  out_ += '"';
  const char* data = text.data();
  const std::size_t n = text.size();
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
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
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, static_cast<std::size_t>(r.ptr - buf));
  return true;
}

bool JsonWriter::i64(std::int64_t value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, static_cast<std::size_t>(r.ptr - buf));
  return true;
}

bool JsonWriter::f64(double value) {
  if (!std::isfinite(value)) return null();
  reading::append_json_float(out_, value);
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
  out_ += ": ";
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
