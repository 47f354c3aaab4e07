#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "models/enumeration.h"

namespace zavlek::models::rir {

enum class LicenseSource : std::uint8_t {
  CONCLUDED = 1,
  DECLARED,
  DETECTED,
};

}  // namespace zavlek::models::rir

namespace zavlek::models {

template <>
struct EnumTable<rir::LicenseSource> {
  static constexpr std::string_view name = "LicenseSource";
  static constexpr std::array<std::string_view, 3> names{"CONCLUDED", "DECLARED", "DETECTED"};
};

}  // namespace zavlek::models
