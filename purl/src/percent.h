// Percent-decoding and percent-encoding of package-URL components.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "error.h"

namespace zavlek::purl {

// A set of ASCII bytes, held as a 128-bit bitmap.
class AsciiSet {
 public:
  constexpr AsciiSet() noexcept = default;

  constexpr AsciiSet add(unsigned char c) const noexcept {
    AsciiSet s = *this;
    s.bits_[(c >> 6) & 1] |= std::uint64_t{1} << (c & 63);
    return s;
  }
  constexpr AsciiSet remove(unsigned char c) const noexcept {
    AsciiSet s = *this;
    s.bits_[(c >> 6) & 1] &= ~(std::uint64_t{1} << (c & 63));
    return s;
  }
  constexpr bool contains(unsigned char c) const noexcept { return c < 0x80 && ((bits_[c >> 6] >> (c & 63)) & 1) != 0; }
  // Whether a byte is written as an escape: any byte of 0x80 or above, and
  // every member of the set.
  constexpr bool should_encode(unsigned char c) const noexcept { return c >= 0x80 || contains(c); }

 private:
  std::uint64_t bits_[2] = {0, 0};
};

namespace detail {
constexpr AsciiSet controls() noexcept {
  AsciiSet s;
  for (unsigned c = 0; c < 0x20; ++c) s = s.add(static_cast<unsigned char>(c));
  return s.add(0x7F);
}
}  // namespace detail

// Namespace and version.
inline constexpr AsciiSet NAMESPACE_ENCODE_SET =
    detail::controls().add(' ').add('"').add('#').add('%').add('<').add('>').add('?').add('@').add('`').add('{').add(
        '}');
// Name: a '/' in a name can only come from an escape and must stay one.
inline constexpr AsciiSet NAME_ENCODE_SET = NAMESPACE_ENCODE_SET.add('/');
// Subpath.
inline constexpr AsciiSet SUBPATH_ENCODE_SET = NAMESPACE_ENCODE_SET.remove('{').remove('}');
// Qualifier keys and values.
inline constexpr AsciiSet QUALIFIER_ENCODE_SET =
    detail::controls().add(' ').add('"').add('#').add('%').add('&').add('+').add('<').add('>').add('?').add('@');

// Percent-decodes `text` into `out` (replacing its contents). "%XY" with two
// hexadecimal digits becomes that byte; every other byte, including a '%' that
// does not start such an escape, is kept; '+' stays '+'. Fails with
// ParseError::invalid_escape() when the result is not valid UTF-8.
[[nodiscard]] std::optional<ParseError> decode(std::string_view text, std::string& out);

// Decodes a namespace: the '/'-separated segments, with empty segments (and
// so leading, trailing and doubled '/') dropped, each decoded and joined with
// single '/'. A decoded segment holding '/' is an invalid escape.
[[nodiscard]] std::optional<ParseError> decode_namespace(std::string_view text, std::string& out);

// Like decode_namespace, and also drops every decoded segment that is exactly
// "." or ".." (they are dropped, not resolved).
[[nodiscard]] std::optional<ParseError> decode_subpath(std::string_view text, std::string& out);

namespace detail {
// Sinks are callables taking a std::string_view. One returning bool reports
// a write failure by returning false; one returning void never fails.
template <class Sink>
bool emit(Sink& sink, std::string_view s) {
  if constexpr (std::is_void_v<std::invoke_result_t<Sink&, std::string_view>>) {
    sink(s);
    return true;
  } else {
    return static_cast<bool>(sink(s));
  }
}
}  // namespace detail

// One component, percent-encoded with its set when written.
struct PercentEncode {
  std::string_view text;
  AsciiSet set;

  // Writes the encoded text to `sink`: bytes that should_encode() become '%'
  // and two upper-case hexadecimal digits; runs of other bytes are written
  // as whole slices. Returns false as soon as the sink fails.
  template <class Sink>
  bool fmt(Sink&& sink) const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      if (!set.should_encode(b)) continue;
      if (i > run && !detail::emit(sink, text.substr(run, i - run))) return false;
      const char escape[3] = {'%', kHex[b >> 4], kHex[b & 0x0F]};
      if (!detail::emit(sink, std::string_view(escape, 3))) return false;
      run = i + 1;
    }
    if (run < text.size() && !detail::emit(sink, text.substr(run))) return false;
    return true;
  }
};

// Appends `text` percent-encoded with `set` to `out`.
void percent_encode(std::string_view text, const AsciiSet& set, std::string& out);

}  // namespace zavlek::purl
