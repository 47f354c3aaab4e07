#include "lowercase.h"

#include <algorithm>

#include "base/utf8.h"
#include "unicode_lowercase_data.h"

namespace zavlek::purl {
namespace {

using namespace unicode_data;

bool is_ascii_upper(unsigned char c) noexcept { return c >= 'A' && c <= 'Z'; }

// Whether some non-ASCII character of `text` has the property Uppercase.
bool has_non_ascii_uppercase(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t len = base::utf8::decode(text, i, cp);
    if (len == 0) {
      ++i;
      continue;
    }
    if (is_uppercase(cp)) return true;
    i += len;
  }
  return false;
}

// Appends the full lower-case form of every character of `text` to `out`.
void append_full_lowercase(std::string_view text, std::string& out) {
  out.reserve(out.size() + text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(is_ascii_upper(b) ? b + ('a' - 'A') : b));
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t len = base::utf8::decode(text, i, cp);
    if (len == 0) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    append_lowercase(cp, out);
    i += len;
  }
}

}  // namespace

bool is_uppercase(char32_t cp) noexcept {
  const CodePointRange* begin = kUppercase;
  const CodePointRange* end = kUppercase + kUppercaseCount;
  // First range whose last code point is not below cp.
  const CodePointRange* it =
      std::lower_bound(begin, end, cp, [](const CodePointRange& r, char32_t c) { return r.last < c; });
  return it != end && it->first <= cp;
}

void append_lowercase(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(is_ascii_upper(static_cast<unsigned char>(cp)) ? cp + ('a' - 'A') : cp));
    return;
  }
  {
    const SingleMapping* begin = kLowerSingle;
    const SingleMapping* end = kLowerSingle + kLowerSingleCount;
    const SingleMapping* it =
        std::lower_bound(begin, end, cp, [](const SingleMapping& m, char32_t c) { return m.code_point < c; });
    if (it != end && it->code_point == cp) {
      base::utf8::append(it->lower, out);
      return;
    }
  }
  {
    const MultiMapping* begin = kLowerMulti;
    const MultiMapping* end = kLowerMulti + kLowerMultiCount;
    const MultiMapping* it =
        std::lower_bound(begin, end, cp, [](const MultiMapping& m, char32_t c) { return m.code_point < c; });
    if (it != end && it->code_point == cp) {
      for (std::uint32_t k = 0; k < it->length; ++k) base::utf8::append(it->lower[k], out);
      return;
    }
  }
  base::utf8::append(cp, out);
}

void lowercase_in_place(std::string& text) {
  bool non_ascii = false;
  bool ascii_upper = false;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    non_ascii |= b >= 0x80;
    ascii_upper |= is_ascii_upper(b);
  }
  if (non_ascii && has_non_ascii_uppercase(text)) {
    std::string lowered;
    append_full_lowercase(text, lowered);
    if (lowered != text) text = std::move(lowered);
    return;
  }
  if (!ascii_upper) return;
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (is_ascii_upper(b)) c = static_cast<char>(b + ('a' - 'A'));
  }
}

std::string copy_as_lowercase(std::string_view text) {
  std::string out;
  if (!base::is_ascii(text) && has_non_ascii_uppercase(text)) {
    append_full_lowercase(text, out);
    return out;
  }
  out.assign(text);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (is_ascii_upper(b)) c = static_cast<char>(b + ('a' - 'A'));
  }
  return out;
}

std::string_view unicode_version() noexcept { return kUnicodeVersion; }

}  // namespace zavlek::purl
