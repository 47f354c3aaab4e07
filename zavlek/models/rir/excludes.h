// The parts of a repository that its configuration excludes: paths and
// dependency scopes.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/path_exclude.h"
#include "models/rir/scope_exclude.h"

namespace zavlek::models::rir {

struct Excludes {
  std::vector<PathExclude> paths;
  std::vector<ScopeExclude> scopes;

  static constexpr std::string_view kName = "Excludes";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&Excludes::paths>{"paths", Defaulted},
        Field<&Excludes::scopes>{"scopes", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
