// The configuration RIR keeps for one repository: its own analyzer settings,
// includes and excludes, resolutions, curations, package configurations,
// license and snippet choices. Every part is optional. It is a document of
// its own (a repository's configuration file) and the `config` of an RIR
// result's repository; both read it the same way. Nothing checks it after
// reading.
#pragma once

#include <optional>
#include <vector>

#include "models/record.h"
#include "models/rir/curations.h"
#include "models/rir/documents.h"
#include "models/rir/excludes.h"
#include "models/rir/includes.h"
#include "models/rir/license_choices.h"
#include "models/rir/package_configuration.h"
#include "models/rir/repository_analyzer_configuration.h"
#include "models/rir/resolutions.h"
#include "models/rir/snippet_choices.h"

namespace zavlek::models::rir {

struct RepositoryConfiguration {
  std::optional<RepositoryAnalyzerConfiguration> analyzer;
  std::optional<Includes> includes;
  std::optional<Excludes> excludes;
  std::optional<Resolutions> resolutions;
  std::optional<Curations> curations;
  std::vector<PackageConfiguration> package_configurations;
  std::optional<LicenseChoices> license_choices;
  std::vector<SnippetChoices> snippet_choices;

  static constexpr std::string_view kName = "RepositoryConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&RepositoryConfiguration::analyzer>{"analyzer", Optional},
        Field<&RepositoryConfiguration::includes>{"includes", Optional},
        Field<&RepositoryConfiguration::excludes>{"excludes", Optional},
        Field<&RepositoryConfiguration::resolutions>{"resolutions", Optional},
        Field<&RepositoryConfiguration::curations>{"curations", Optional},
        Field<&RepositoryConfiguration::package_configurations>{"package_configurations", Defaulted},
        Field<&RepositoryConfiguration::license_choices>{"license_choices", Optional},
        Field<&RepositoryConfiguration::snippet_choices>{"snippet_choices", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
