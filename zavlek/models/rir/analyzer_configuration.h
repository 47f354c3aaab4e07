// How the analyzer was configured: which package managers ran, their own
// settings, and two switches.
#pragma once

#include <optional>
#include <vector>

#include "models/record.h"
#include "models/rir/package_manager_configuration.h"

namespace zavlek::models::rir {

// The package managers enabled when a configuration names none, in the
// order RIR lists them.
std::vector<Text> default_enabled_package_managers();

struct AnalyzerConfiguration {
  bool allow_dynamic_versions = false;
  std::vector<Text> enabled_package_managers = default_enabled_package_managers();
  std::optional<std::vector<Text>> disabled_package_managers;
  PackageManagerConfigurations package_managers;
  bool skip_excluded = false;

  static constexpr std::string_view kName = "AnalyzerConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&AnalyzerConfiguration::allow_dynamic_versions>{"allow_dynamic_versions", Defaulted},
        Field<&AnalyzerConfiguration::enabled_package_managers>{"enabled_package_managers", Defaulted},
        Field<&AnalyzerConfiguration::disabled_package_managers>{"disabled_package_managers", Optional},
        Field<&AnalyzerConfiguration::package_managers>{"package_managers", Optional},
        Field<&AnalyzerConfiguration::skip_excluded>{"skip_excluded", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
