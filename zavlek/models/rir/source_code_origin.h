#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "models/enumeration.h"

namespace zavlek::models::rir {

enum class SourceCodeOrigin : std::uint8_t {
  VCS = 1,
  ARTIFACT,
};

}  // namespace zavlek::models::rir

namespace zavlek::models {

template <>
struct EnumTable<rir::SourceCodeOrigin> {
  static constexpr std::string_view name = "SourceCodeOrigin";
  static constexpr std::array<std::string_view, 2> names{"VCS", "ARTIFACT"};
};

}  // namespace zavlek::models
