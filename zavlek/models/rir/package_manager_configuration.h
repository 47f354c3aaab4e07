// One package manager's settings, used by the analyzer run's configuration
// and by a repository's own analyzer settings.
#pragma once

#include <optional>
#include <vector>

#include "models/record.h"
#include "models/rir/coerce.h"

namespace zavlek::models::rir {

struct PackageManagerConfiguration {
  std::optional<std::vector<Text>> must_run_after;
  std::optional<OrderedMap<Text, Text>> options;

  static constexpr std::string_view kName = "PackageManagerConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&PackageManagerConfiguration::must_run_after>{"must_run_after", Optional},
        Field<&PackageManagerConfiguration::options, OptionalStringMapFromScalars>{"options", Optional},
    };
  }
};

// Package-manager name -> settings; none for an absent or null value.
using PackageManagerConfigurations = std::optional<OrderedMap<Text, PackageManagerConfiguration>>;

}  // namespace zavlek::models::rir
