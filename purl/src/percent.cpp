#include "percent.h"

#include "base/utf8.h"

namespace zavlek::purl {
namespace {

// The value of a hexadecimal digit, or -1.
constexpr int hex_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends the percent-decoding of `text` to `out`, and reports whether the
// appended bytes are valid UTF-8. Unescaped slices are appended whole.
bool append_decoded(std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  std::size_t pos = 0;
  const std::size_t n = text.size();
  while (true) {
    const std::size_t pct = text.find('%', pos);
    if (pct == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, pct - pos));
    // Both digits must lie inside the text: a '%' near the end stays as it is.
    if (n - pct >= 3) {
      const int hi = hex_value(text[pct + 1]);
      const int lo = hex_value(text[pct + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>((hi << 4) | lo));
        pos = pct + 3;
        continue;
      }
    }
    out.push_back('%');
    pos = pct + 1;
  }
  return base::utf8::is_valid(std::string_view(out).substr(start));
}

// Shared by namespace and subpath: decodes the non-empty '/'-separated
// segments of `text` and joins them with single '/'.
std::optional<ParseError> decode_segments(std::string_view text, std::string& out, bool drop_dots) {
  out.clear();
  std::size_t pos = 0;
  const std::size_t n = text.size();
  while (pos < n) {
    std::size_t end = text.find('/', pos);
    if (end == std::string_view::npos) end = n;
    const std::string_view segment = text.substr(pos, end - pos);
    pos = end + 1;
    if (segment.empty()) continue;

    const std::size_t before = out.size();
    if (before != 0) out.push_back('/');
    const std::size_t seg_start = out.size();
    if (!append_decoded(segment, out)) return ParseError::invalid_escape();
    const std::string_view decoded = std::string_view(out).substr(seg_start);
    if (decoded.find('/') != std::string_view::npos) return ParseError::invalid_escape();
    if (drop_dots && (decoded == "." || decoded == "..")) out.resize(before);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ParseError> decode(std::string_view text, std::string& out) {
  out.clear();
  if (!append_decoded(text, out)) return ParseError::invalid_escape();
  return std::nullopt;
}

std::optional<ParseError> decode_namespace(std::string_view text, std::string& out) {
  return decode_segments(text, out, false);
}

std::optional<ParseError> decode_subpath(std::string_view text, std::string& out) {
  return decode_segments(text, out, true);
}

void percent_encode(std::string_view text, const AsciiSet& set, std::string& out) {
  PercentEncode{text, set}.fmt([&out](std::string_view s) { out.append(s); });
}

}  // namespace zavlek::purl
