// Excludes the dependency scopes whose names match a pattern.
#pragma once

#include "models/record.h"
#include "models/rir/scope_exclude_reason.h"

namespace zavlek::models::rir {

struct ScopeExclude {
  Text pattern;
  ScopeExcludeReason reason = ScopeExcludeReason::Unset;
  Text comment;

  static constexpr std::string_view kName = "ScopeExclude";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&ScopeExclude::pattern>{"pattern", Required},
        Field<&ScopeExclude::reason>{"reason", Required},
        Field<&ScopeExclude::comment>{"comment", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
