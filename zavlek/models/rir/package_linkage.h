#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "models/enumeration.h"

namespace zavlek::models::rir {

enum class PackageLinkage : std::uint8_t {
  DYNAMIC = 1,
  STATIC,
  PROJECT_DYNAMIC,
  PROJECT_STATIC,
};

}  // namespace zavlek::models::rir

namespace zavlek::models {

template <>
struct EnumTable<rir::PackageLinkage> {
  static constexpr std::string_view name = "PackageLinkage";
  static constexpr std::array<std::string_view, 4> names{"DYNAMIC", "STATIC", "PROJECT_DYNAMIC", "PROJECT_STATIC"};
};

}  // namespace zavlek::models
