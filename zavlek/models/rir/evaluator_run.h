// The evaluator run: the rule violations it found, in the order found.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/base_run.h"
#include "models/rir/rule_violation.h"

namespace zavlek::models::rir {

struct EvaluatorRun {
  BaseRun header;
  std::vector<RuleViolation> violations;

  static constexpr std::string_view kName = "EvaluatorRun";
  static constexpr auto fields() {
    return Fields{
        Flattened<&EvaluatorRun::header>{},
        Field<&EvaluatorRun::violations>{"violations", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
