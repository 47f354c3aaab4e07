// ASCII scans and UTF-8: validation, decoding, encoding and counting. The
// document reader, the messages, the package-URL library and the Python
// binding all use these; they sit in a header because every caller runs them
// in a loop over whole texts.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zavlek::base {

// The high bit of each of eight bytes: set in a word's byte only for bytes
// beyond ASCII.
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The eight bytes at `p`, at any alignment.
inline std::uint64_t load_word(const char* p) noexcept {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The length of the run of ASCII bytes at the start of `text`, taken eight
// bytes at a time.
inline std::size_t ascii_prefix(std::string_view text) noexcept {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t high = load_word(p + i) & kHighBits;
    if (high == 0) continue;
    // The first byte in memory is the lowest on little-endian machines and
    // the highest on big-endian ones.
    const int before = std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high);
    return i + static_cast<std::size_t>(before) / 8;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

inline bool is_ascii(std::string_view text) noexcept { return ascii_prefix(text) == text.size(); }

namespace utf8 {

// Whether a byte begins a character, that is, it is no continuation byte
// (10xxxxxx).
constexpr bool starts_character(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The length in bytes of the character that `lead` begins, in valid UTF-8.
constexpr std::size_t sequence_length(unsigned char lead) noexcept {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The length of the well-formed character at the start of the `n` bytes at
// `p` (n > 0), or 0 for a malformed, overlong, surrogate or truncated one,
// or one above U+10FFFF. Reads no byte past `n`.
inline std::size_t valid_length(const unsigned char* p, std::size_t n) noexcept {
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (n < len || p[1] < lo || p[1] > hi) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if ((p[k] & 0xC0) != 0x80) return 0;
  return len;
}

// Whether `text` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no character cut short. ASCII runs pass eight
// bytes at a time.
inline bool is_valid(std::string_view text) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    if (i + 8 <= n && (load_word(text.data() + i) & kHighBits) == 0) {
      i += 8;
      continue;
    }
    const std::size_t len = valid_length(p + i, n - i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// Decodes the character that starts at `text[i]` (i < size). On success
// stores it in `cp` and returns its length in bytes (1 to 4); returns 0
// where `valid_length` does.
inline std::size_t decode(std::string_view text, std::size_t i, char32_t& cp) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
  const std::size_t len = valid_length(p, text.size() - i);
  switch (len) {
    case 1:
      cp = p[0];
      break;
    case 2:
      cp = char32_t{p[0] & 0x1Fu} << 6 | (p[1] & 0x3Fu);
      break;
    case 3:
      cp = char32_t{p[0] & 0x0Fu} << 12 | char32_t{p[1] & 0x3Fu} << 6 | (p[2] & 0x3Fu);
      break;
    case 4:
      cp = char32_t{p[0] & 0x07u} << 18 | char32_t{p[1] & 0x3Fu} << 12 | char32_t{p[2] & 0x3Fu} << 6 | (p[3] & 0x3Fu);
      break;
    default:
      break;
  }
  return len;
}

// The UTF-8 form of the code point `cp` (at most U+10FFFF) in `out`; returns
// its length in bytes.
constexpr std::size_t encode(char32_t cp, char out[4]) noexcept {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// Appends the UTF-8 form of `cp` to `out`.
inline void append(char32_t cp, std::string& out) {
  char bytes[4];
  out.append(bytes, encode(cp, bytes));
}

// The number of characters (code points) of UTF-8 text: its bytes that are
// no continuation bytes, counted eight at a time.
inline std::uint64_t count_characters(std::string_view text) noexcept {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t continuation = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t word = load_word(p + i);
    // A continuation byte has its high bit set and the bit below it clear.
    continuation += static_cast<std::uint64_t>(std::popcount(word & ~(word << 1) & kHighBits));
  }
  for (; i < n; ++i) continuation += !starts_character(p[i]);
  return n - continuation;
}

// The length of `bytes` up to the end of its last whole character: all of
// it, or all but the first bytes of a character whose rest is still to come
// (for text that arrives in blocks). Whether the characters are valid is
// `is_valid`'s business.
inline std::size_t whole_prefix(std::string_view bytes) noexcept {
  const std::size_t n = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto c = static_cast<unsigned char>(bytes[n - back]);
    if (!starts_character(static_cast<char>(c))) continue;  // its lead comes earlier
    return sequence_length(c) > back ? n - back : n;
  }
  return n;
}

}  // namespace utf8
}  // namespace zavlek::base
