// A rule of the evaluator that a package or the project violates.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/identifier.h"
#include "models/rir/license_source.h"
#include "models/rir/severity.h"

namespace zavlek::models::rir {

struct RuleViolation {
  Text rule;
  std::optional<Identifier> pkg;
  std::optional<Text> license;
  OrderedSet<LicenseSource> license_sources;
  Severity severity = Severity::Unset;
  Text message;
  Text how_to_fix;

  static constexpr std::string_view kName = "RuleViolation";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&RuleViolation::rule>{"rule", Required},
        Field<&RuleViolation::pkg>{"pkg", Optional},
        Field<&RuleViolation::license>{"license", Optional},
        Field<&RuleViolation::license_sources>{"license_sources", Defaulted},
        Field<&RuleViolation::severity>{"severity", Required},
        Field<&RuleViolation::message>{"message", Required},
        Field<&RuleViolation::how_to_fix>{"how_to_fix", Required},
    };
  }
};

}  // namespace zavlek::models::rir
