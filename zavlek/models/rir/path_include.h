// Includes the paths that match a pattern; the pattern is kept as text, never matched here.
#pragma once

#include "models/record.h"
#include "models/rir/path_include_reason.h"

namespace zavlek::models::rir {

struct PathInclude {
  Text pattern;
  PathIncludeReason reason = PathIncludeReason::Unset;
  Text comment;

  static constexpr std::string_view kName = "PathInclude";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&PathInclude::pattern>{"pattern", Required},
        Field<&PathInclude::reason>{"reason", Required},
        Field<&PathInclude::comment>{"comment", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
