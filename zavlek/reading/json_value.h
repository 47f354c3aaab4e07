// Free-form values: any YAML node kept as a JSON-like value. Objects keep
// their members sorted by key (byte order), one member per key.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "reading/content.h"
#include "reading/event_reader.h"

namespace zavlek::reading {

struct JsonValue {
  enum class Kind : std::uint8_t { Null, Bool, UInt, Int, Float, String, Array, Object };

  // Declared, not implicit: clang 14 with libstdc++ 12 otherwise loops
  // through the implicit constructor while instantiating the pair of entries.
  JsonValue() noexcept = default;

  Kind kind = Kind::Null;
  bool b = false;
  std::uint64_t u = 0;  // UInt
  std::int64_t i = 0;   // Int (negative)
  double f = 0.0;       // Float, always finite
  std::string_view str;
  std::vector<JsonValue> items;                                 // Array
  std::vector<std::pair<std::string_view, JsonValue>> members;  // Object, sorted by key

  // From events: any node.
  static bool read(EventReader& r, JsonValue& out);
  // From a buffered node (keys must then be buffered strings).
  static bool read_content(EventReader& r, const Content& c, JsonValue& out);

  friend bool operator==(const JsonValue& a, const JsonValue& b);
};

}  // namespace zavlek::reading
