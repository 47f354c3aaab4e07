// Typing of YAML scalars and the texts through which numbers and scalars
// appear in messages and output.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zavlek::reading {

enum class ScalarStyle : std::uint8_t { Plain, SingleQuoted, DoubleQuoted, Literal, Folded };

// What a scalar's tag means for its typing.
enum class TagKind : std::uint8_t {
  None,   // no tag at all
  Local,  // a tag starting with '!' (e.g. "!Thing", or a lone "!")
  Bool,   // tag:yaml.org,2002:bool
  Int,    // tag:yaml.org,2002:int
  Float,  // tag:yaml.org,2002:float
  Null,   // tag:yaml.org,2002:null
  Other,  // any other tag (!!str, verbatim tags, ...): the scalar is a string
};

// Classifies the tag text exactly as libyaml reports it (already resolved,
// so `!!int` arrives as "tag:yaml.org,2002:int"). An empty view means no tag.
TagKind classify_tag(std::string_view tag);

using u128 = unsigned __int128;
using i128 = __int128;

struct TypedScalar {
  enum class Kind : std::uint8_t {
    Null,
    Bool,
    UInt,    // non-negative, fits 64 bits: `u`
    Int,     // negative, fits signed 64 bits: `i`
    UInt128, // non-negative beyond 64 bits: `u128`
    Int128,  // negative beyond signed 64 bits: `i128`
    Float,   // `f`
    String,
    // A core tag whose text does not fit it. `expected` holds the expectation
    // ("a boolean", "an integer", "a float" or "null"); the caller reports
    // "invalid value: string <debug-quoted text>, expected <expected>".
    Invalid,
  };
  Kind kind = Kind::String;
  bool b = false;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  u128 big_u = 0;
  i128 big_i = 0;
  double f = 0.0;
  const char* expected = nullptr;
};

// Rules for an untagged plain scalar: null, boolean, integer (64 then 128
// bits, with the leading-zero rule), float, otherwise string.
TypedScalar type_plain(std::string_view text);

// Full typing of a scalar with style and tag. A core tag forces the type
// unless `tagged_already` is set (then the scalar is typed as if untagged).
// A local tag (with `tagged_already` clear) is the caller's business: this
// function types the scalar as if it had no tag.
TypedScalar type_scalar(std::string_view text, ScalarStyle style, TagKind tag, bool tagged_already);

// Individual syntax checks, usable by typed readers.
// Unsigned integer form: optional '+', then 0x/0o/0b prefix or decimal;
// leading-zero rule applied. Returns false when the text is not of that form
// or does not fit 64 bits (`overflow` is set in that case when the form is
// right but too large).
bool parse_u64(std::string_view text, std::uint64_t& out, bool& overflow);
// Signed form (both signs); fits i64.
bool parse_i64(std::string_view text, std::int64_t& out, bool& overflow);
// Float syntax (including integer texts, `.inf`, `.nan` spellings). Leading
// zeros are accepted. Returns false for text that is not the syntax or that
// overflows to infinity (`1e400`). Underflow gives 0.0 (or a subnormal).
bool parse_float(std::string_view text, double& out);

// The null spellings "~", "null", "Null", "NULL" (not the empty text).
bool is_null_word(std::string_view text);
// The six boolean spellings.
bool parse_bool_word(std::string_view text, bool& out);

// --- Texts -----------------------------------------------------------------

// "Number text": integers in decimal; floats ".nan", ".inf", "-.inf", else
// shortest round-trip digits: fixed for 1..16 integer digits ("1.5",
// "1000.0"), "0.000123" for 1e-5 <= |v| < 1, else scientific ("1e20",
// "1.5e-7").
void append_number_text(std::string& out, double value);
void append_number_text(std::string& out, std::uint64_t value);
void append_number_text(std::string& out, std::int64_t value);
void append_decimal(std::string& out, u128 value);
void append_decimal(std::string& out, i128 value);

// The float of an "invalid type" description: plain decimal notation with the
// shortest round-trip digits, never an exponent, ".0" appended when there is
// no decimal point ("1000.0"); "inf", "-inf", "NaN".
void append_description_float(std::string& out, double value);

// The float layout of JSON output: shortest digits, exponent form with a sign
// ("1e+16", "1e-7") outside [1e-5, 1e16), "0.0", "-0.0". NaN and infinities
// are the caller's business (JSON null); this function must not be called
// with them.
void append_json_float(std::string& out, double value);

// Debug quoting of a text: in double quotes, with '"', '\\' and control
// characters escaped (\n, \t, \r, \0, others as \u{hex}).
void append_debug_quoted(std::string& out, std::string_view text);

// The inside of the debug quoting of `text`, piece by piece: `piece(s)` for
// each stretch of characters shown as they are and for each escape.
template <class Piece>
void for_each_debug_piece(std::string_view text, Piece&& piece) {
  const std::size_t n = text.size();
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    unsigned code;
    std::size_t len = 1;
    if (b >= 0x20 && b != '"' && b != '\\' && b < 0x7F) {
      ++i;
      continue;
    }
    if (b == 0x7F) {
      code = b;
    } else if (b >= 0x80) {
      // C1 controls U+0080..U+009F are encoded as C2 80..C2 9F.
      if (b == 0xC2 && i + 1 < n && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
          static_cast<unsigned char>(text[i + 1]) >= 0x80) {
        code = static_cast<unsigned char>(text[i + 1]);
        len = 2;
      } else {
        ++i;
        continue;
      }
    } else {
      code = b;
    }
    if (i > start) piece(text.substr(start, i - start));
    switch (code) {
      case '"': piece("\\\""); break;
      case '\\': piece("\\\\"); break;
      case '\n': piece("\\n"); break;
      case '\t': piece("\\t"); break;
      case '\r': piece("\\r"); break;
      case '\0': piece("\\0"); break;
      default: {
        char buf[16] = {'\\', 'u', '{'};
        auto r = std::to_chars(buf + 3, buf + sizeof buf, code, 16);
        *r.ptr = '}';
        piece(std::string_view(buf, static_cast<std::size_t>(r.ptr + 1 - buf)));
        break;
      }
    }
    i += len;
    start = i;
  }
  if (n > start) piece(text.substr(start, n - start));
}

}  // namespace zavlek::reading
