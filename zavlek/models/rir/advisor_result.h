// One advisor's report on one package, and the run's map of them.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/advisor_details.h"
#include "models/rir/advisor_summary.h"
#include "models/rir/defect.h"
#include "models/rir/identifier.h"
#include "models/rir/vulnerability.h"

namespace zavlek::models::rir {

struct AdvisorResult {
  AdvisorDetails advisor;
  AdvisorSummary summary;
  std::vector<Vulnerability> vulnerabilities;
  std::vector<Defect> defects;

  static constexpr std::string_view kName = "AdvisorResult";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&AdvisorResult::advisor>{"advisor", Required},
        Field<&AdvisorResult::summary>{"summary", Required},
        Field<&AdvisorResult::vulnerabilities>{"vulnerabilities", Defaulted},
        Field<&AdvisorResult::defects>{"defects", Defaulted},
    };
  }
};

// Package -> the results reported for it. A package named twice keeps the
// later list whole.
using AdvisorResults = OrderedMap<Identifier, std::vector<AdvisorResult>>;

}  // namespace zavlek::models::rir
