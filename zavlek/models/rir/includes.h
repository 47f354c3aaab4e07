// The paths of a repository that its configuration includes.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/path_include.h"

namespace zavlek::models::rir {

struct Includes {
  std::vector<PathInclude> paths;

  static constexpr std::string_view kName = "Includes";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return Fields{Field<&Includes::paths>{"paths", Defaulted}}; }
};

}  // namespace zavlek::models::rir
