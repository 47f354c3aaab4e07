// A line range in a file.
#pragma once

#include <cstdint>

#include "models/record.h"

namespace zavlek::models::rir {

struct TextLocation {
  Text path;
  std::uint32_t start_line = 0;
  std::uint32_t end_line = 0;

  static constexpr std::string_view kName = "TextLocation";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&TextLocation::path>{"path", Required},
        Field<&TextLocation::start_line>{"start_line", Required},
        Field<&TextLocation::end_line>{"end_line", Required},
    };
  }

  // Identity: all three fields.
  static constexpr bool kFieldIdentity = true;
};

}  // namespace zavlek::models::rir
