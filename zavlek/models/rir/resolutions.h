// Resolutions of issues, rule violations and vulnerabilities, held as read:
// nothing matches them against findings.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/issue_resolution.h"
#include "models/rir/rule_violation_resolution.h"
#include "models/rir/vulnerability_resolution.h"

namespace zavlek::models::rir {

struct Resolutions {
  std::vector<IssueResolution> issues;
  std::vector<RuleViolationResolution> rule_violations;
  std::vector<VulnerabilityResolution> vulnerabilities;

  static constexpr std::string_view kName = "Resolutions";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&Resolutions::issues>{"issues", Defaulted},
        Field<&Resolutions::rule_violations>{"rule_violations", Defaulted},
        Field<&Resolutions::vulnerabilities>{"vulnerabilities", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
