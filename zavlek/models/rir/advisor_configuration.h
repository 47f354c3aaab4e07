// The advisor run's settings.
#pragma once

#include <optional>

#include "models/free_form.h"
#include "models/record.h"

namespace zavlek::models::rir {

struct AdvisorConfiguration {
  bool skip_excluded = false;
  // Advisor name -> its free-form options. None when absent; `{}` stays an
  // empty map.
  std::optional<OrderedMap<Text, JsonValue>> advisors;

  static constexpr std::string_view kName = "AdvisorConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&AdvisorConfiguration::skip_excluded>{"skip_excluded", Defaulted},
        Field<&AdvisorConfiguration::advisors>{"advisors", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
