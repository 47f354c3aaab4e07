// The advisor run: what the advisors reported about each package.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/advisor_configuration.h"
#include "models/rir/advisor_result.h"
#include "models/rir/base_run.h"
#include "models/rir/issue.h"

namespace zavlek::models::rir {

struct AdvisorRun {
  BaseRun header;
  AdvisorConfiguration config;
  std::vector<Issue> provider_issues;
  AdvisorResults results;

  static constexpr std::string_view kName = "AdvisorRun";
  static constexpr auto fields() {
    return Fields{
        Flattened<&AdvisorRun::header>{},
        Field<&AdvisorRun::config>{"config", Required},
        Field<&AdvisorRun::provider_issues>{"provider_issues", Defaulted},
        Field<&AdvisorRun::results>{"results", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
