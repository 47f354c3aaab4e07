// When an advisor ran for a package and what went wrong.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/issue.h"

namespace zavlek::models::rir {

struct AdvisorSummary {
  // Kept verbatim, whatever YAML type they were written as.
  Text start_time;
  Text end_time;
  std::vector<Issue> issues;

  static constexpr std::string_view kName = "AdvisorSummary";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&AdvisorSummary::start_time>{"start_time", Required},
        Field<&AdvisorSummary::end_time>{"end_time", Required},
        Field<&AdvisorSummary::issues>{"issues", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
