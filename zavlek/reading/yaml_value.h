// The generic YAML value: any node read without a type in mind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reading/event_reader.h"

namespace zavlek::reading {

struct YamlValue {
  enum class Kind : std::uint8_t { Null, Bool, Number, String, Sequence, Mapping, Tagged };
  enum class NumberKind : std::uint8_t { UInt, Int, Float };

  // Declared, not implicit: clang 14 with libstdc++ 12 otherwise loops
  // through the implicit constructor while instantiating the pair of entries.
  YamlValue() noexcept = default;

  Kind kind = Kind::Null;
  NumberKind number = NumberKind::UInt;
  bool b = false;
  std::uint64_t u = 0;                                   // NumberKind::UInt
  std::int64_t i = 0;                                    // NumberKind::Int (negative)
  double f = 0.0;                                        // NumberKind::Float
  std::string_view str;                                  // String; Tagged: the tag name without its '!'
  std::vector<YamlValue> items;                          // Sequence; Tagged: the one inner value
  std::vector<std::pair<YamlValue, YamlValue>> entries;  // Mapping, in insertion order

  static YamlValue null() { return {}; }
  static YamlValue boolean(bool v) {
    YamlValue y;
    y.kind = Kind::Bool;
    y.b = v;
    return y;
  }
  static YamlValue unsigned_number(std::uint64_t v) {
    YamlValue y;
    y.kind = Kind::Number;
    y.number = NumberKind::UInt;
    y.u = v;
    return y;
  }
  static YamlValue signed_number(std::int64_t v) {
    YamlValue y;
    y.kind = Kind::Number;
    y.number = NumberKind::Int;
    y.i = v;
    return y;
  }
  static YamlValue float_number(double v) {
    YamlValue y;
    y.kind = Kind::Number;
    y.number = NumberKind::Float;
    y.f = v;
    return y;
  }
  static YamlValue string(std::string_view s) {
    YamlValue y;
    y.kind = Kind::String;
    y.str = s;
    return y;
  }

  // Reads one node of any kind at the cursor.
  static bool read(EventReader& r, YamlValue& out);

  friend bool operator==(const YamlValue& a, const YamlValue& b);
};

std::size_t hash_value(const YamlValue& v);

// "1", "-5", "1.5", ".nan", ...
void append_number_text(std::string& out, const YamlValue& number);

class QuoteWriter;

// The debug form: Null, Bool(true), Number(5), String("x"), Sequence [...],
// Mapping {...}, TaggedValue { tag: !x, value: ... }. Written into a message
// as a quoted value (reading/quoted.h), so a value that aliases made huge
// costs a message of bounded size.
void append_debug(QuoteWriter& q, const YamlValue& v);

}  // namespace zavlek::reading
