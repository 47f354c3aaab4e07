// Typing of YAML scalars.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/number_text.h"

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

using base::i128;
using base::u128;

struct TypedScalar {
  enum class Kind : std::uint8_t {
    Null,
    Bool,
    UInt,     // non-negative, fits 64 bits: `u`
    Int,      // negative, fits signed 64 bits: `i`
    UInt128,  // non-negative beyond 64 bits: `u128`
    Int128,   // negative beyond signed 64 bits: `i128`
    Float,    // `f`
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

}  // namespace zavlek::reading
