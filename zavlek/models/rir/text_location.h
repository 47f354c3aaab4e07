// A line range in a file.
#pragma once

#include <cstdint>
#include <functional>

#include "models/record.h"
#include "reading/seeded_hash.h"

namespace zavlek::models::rir {

struct TextLocation {
  Text path;
  std::uint32_t start_line = 0;
  std::uint32_t end_line = 0;

  static constexpr std::string_view kName = "TextLocation";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return std::tuple{
        Field<&TextLocation::path>{"path", Required},
        Field<&TextLocation::start_line>{"start_line", Required},
        Field<&TextLocation::end_line>{"end_line", Required},
    };
  }

  // Identity: all three fields.
  friend bool operator==(const TextLocation&, const TextLocation&) = default;
};

}  // namespace zavlek::models::rir

template <>
struct std::hash<zavlek::models::rir::TextLocation> {
  std::size_t operator()(const zavlek::models::rir::TextLocation& t) const {
    using zavlek::reading::hash_combine;
    using zavlek::reading::seeded_hash;
    return hash_combine(seeded_hash(t.path),
                        seeded_hash(static_cast<std::uint64_t>(t.start_line) << 32 | t.end_line));
  }
};
