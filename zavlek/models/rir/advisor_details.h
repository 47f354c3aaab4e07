// The advisor that produced a result: its name and what it can report.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/advisor_capability.h"

namespace zavlek::models::rir {

struct AdvisorDetails {
  Text name;
  // None when the advisor declared nothing; an empty set when it declared
  // that it reports nothing.
  std::optional<OrderedSet<AdvisorCapability>> capabilities;

  static constexpr std::string_view kName = "AdvisorDetails";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&AdvisorDetails::name>{"name", Required},
        Field<&AdvisorDetails::capabilities>{"capabilities", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
