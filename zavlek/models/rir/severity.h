#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "models/enumeration.h"

namespace zavlek::models::rir {

enum class Severity : std::uint8_t {
  HINT = 1,
  WARNING,
  ERROR,
};

}  // namespace zavlek::models::rir

namespace zavlek::models {

template <>
struct EnumTable<rir::Severity> {
  static constexpr std::string_view name = "Severity";
  static constexpr std::array<std::string_view, 3> names{"HINT", "WARNING", "ERROR"};
};

}  // namespace zavlek::models
