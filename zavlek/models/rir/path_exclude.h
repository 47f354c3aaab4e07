// Excludes the paths that match a pattern; the pattern is kept as text, never matched here.
#pragma once

#include "models/record.h"
#include "models/rir/path_exclude_reason.h"

namespace zavlek::models::rir {

struct PathExclude {
  Text pattern;
  PathExcludeReason reason = PathExcludeReason::Unset;
  Text comment;

  static constexpr std::string_view kName = "PathExclude";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&PathExclude::pattern>{"pattern", Required},
        Field<&PathExclude::reason>{"reason", Required},
        Field<&PathExclude::comment>{"comment", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
