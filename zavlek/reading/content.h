// Buffered nodes: a node read whole before it is interpreted, for records
// flattened into another and for the members of untagged choices. Reading
// from a buffer is stricter than direct reading (a string must be a YAML
// string, a number must be a number) and its errors carry no position of
// their own: the mapping or sequence read directly around them gives one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reading/event_reader.h"
#include "reading/yaml_value.h"

namespace zavlek::reading {

struct Content {
  enum class Kind : std::uint8_t { Unit, Bool, UInt, Int, Float, String, Seq, Map };

  // Declared, not implicit: clang 14 with libstdc++ 12 otherwise loops
  // through the implicit constructor while instantiating the pair of entries.
  Content() noexcept = default;

  Kind kind = Kind::Unit;
  bool b = false;
  std::uint64_t u = 0;  // UInt
  std::int64_t i = 0;   // Int (negative)
  double f = 0.0;       // Float
  std::string_view str;
  std::vector<Content> items;                        // Seq
  std::vector<std::pair<Content, Content>> entries;  // Map, in text order, repeats kept

  // Reads one node at the cursor: scalars typed, collections in full under
  // the nesting budget, aliases followed.
  static bool read(EventReader& r, Content& out);
};

// The buffered form of a typed scalar; false for the kinds that have none
// (integers beyond 64 bits, a core tag the text does not fit).
bool scalar_content(const TypedScalar& t, std::string_view text, Content& out);

// The description of a buffered value in "invalid type" messages.
void describe(const EventReader& r, const Content& c, std::string& out);

// "invalid type: <description>, expected <expected>", without a position.
bool fail_content_type(EventReader& r, const Content& c, std::string_view expected);

// The generic value a buffered node stands for (for enumeration messages).
YamlValue to_yaml_value(const Content& c);

}  // namespace zavlek::reading
