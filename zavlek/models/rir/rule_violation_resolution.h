// A resolution of the rule violations whose message is the given text,
// with its reason. The comment is required: a resolution says why.
#pragma once

#include "models/record.h"
#include "models/rir/rule_violation_reason.h"

namespace zavlek::models::rir {

struct RuleViolationResolution {
  Text message;
  RuleViolationResolutionReason reason = RuleViolationResolutionReason::Unset;
  Text comment;

  static constexpr std::string_view kName = "RuleViolationResolution";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&RuleViolationResolution::message>{"message", Required},
        Field<&RuleViolationResolution::reason>{"reason", Required},
        Field<&RuleViolationResolution::comment>{"comment", Required},
    };
  }
};

}  // namespace zavlek::models::rir
