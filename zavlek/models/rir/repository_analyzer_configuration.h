// The analyzer settings a repository gives for itself. Unlike the analyzer
// run's own configuration, nothing defaults: an absent setting stays absent,
// so that it does not override the run's.
#pragma once

#include <optional>
#include <vector>

#include "models/record.h"
#include "models/rir/package_manager_configuration.h"

namespace zavlek::models::rir {

struct RepositoryAnalyzerConfiguration {
  std::optional<bool> allow_dynamic_versions;
  std::optional<std::vector<Text>> enabled_package_managers;
  std::optional<std::vector<Text>> disabled_package_managers;
  PackageManagerConfigurations package_managers;
  std::optional<bool> skip_excluded;

  static constexpr std::string_view kName = "RepositoryAnalyzerConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&RepositoryAnalyzerConfiguration::allow_dynamic_versions>{"allow_dynamic_versions", Optional},
        Field<&RepositoryAnalyzerConfiguration::enabled_package_managers>{"enabled_package_managers", Optional},
        Field<&RepositoryAnalyzerConfiguration::disabled_package_managers>{"disabled_package_managers", Optional},
        Field<&RepositoryAnalyzerConfiguration::package_managers>{"package_managers", Optional},
        Field<&RepositoryAnalyzerConfiguration::skip_excluded>{"skip_excluded", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
