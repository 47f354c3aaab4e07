#include "json/json_writer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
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

template <class Out>
BasicJsonWriter<Out>::BasicJsonWriter(Style style, std::size_t expected_size) : style_(style) {
  out_.reserve(expected_size > 128 ? expected_size : 128);
}

template <class Out>
void BasicJsonWriter<Out>::newline_indent() {
  if (style_ == Style::Compact) return;
  out_ += '\n';
  out_.append(level_ * 2, ' ');
}

template <class Out>
void BasicJsonWriter<Out>::open(char bracket) {
  ++level_;
  has_members_ = false;
  out_ += bracket;
}

template <class Out>
void BasicJsonWriter<Out>::close(char bracket) {
  --level_;
  if (has_members_) newline_indent();
  out_ += bracket;
  // Back in the enclosing container, which holds at least the member just
  // finished.
  has_members_ = true;
}

template <class Out>
void BasicJsonWriter<Out>::member() {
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

template <class Out>
void BasicJsonWriter<Out>::quoted(std::string_view text) {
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

template <class Out>
bool BasicJsonWriter<Out>::null() {
  out_ += "null";
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::boolean(bool value) {
  out_ += value ? "true" : "false";
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::u64(std::uint64_t value) {
  base::append_number_text(out_, value);
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::i64(std::int64_t value) {
  base::append_number_text(out_, value);
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::f64(double value) {
  if (!std::isfinite(value)) {
    if (style_ == Style::Pretty) return null();
    out_ += std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    return true;
  }
  if constexpr (std::is_same_v<Out, std::string>) {
    base::append_json_float(out_, value);
  } else {
    // The float formatter appends to a std::string.
    std::string text;
    base::append_json_float(text, value);
    out_ += text;
  }
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::str(std::string_view value) {
  quoted(value);
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::begin_struct(const RecordInfo&) {
  open('{');
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::field(const RecordInfo& info, std::size_t index) {
  return key(info.keys[index]);
}

template <class Out>
bool BasicJsonWriter<Out>::end_struct(const RecordInfo&) {
  close('}');
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::begin_map(std::string_view, std::size_t) {
  open('{');
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::key(std::string_view key) {
  member();
  quoted(key);
  out_ += style_ == Style::Pretty ? ": " : ":";
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::end_map() {
  close('}');
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::begin_seq(std::size_t) {
  open('[');
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::element() {
  member();
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::end_seq() {
  close(']');
  return true;
}

template <class Out>
bool BasicJsonWriter<Out>::fail(std::string_view message) {
  error_.assign(message);
  return false;
}

template <class Out>
Out BasicJsonWriter<Out>::take() {
  Out text = std::move(out_);
  out_.clear();
  level_ = 0;
  has_members_ = false;
  return text;
}

template class BasicJsonWriter<std::string>;
template class BasicJsonWriter<GrowingText>;

}  // namespace zavlek::json
