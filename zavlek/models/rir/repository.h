// The repository an RIR result describes: where its sources lie, the
// repositories nested in it, and the configuration kept for it.
#pragma once

#include "models/record.h"
#include "models/rir/repository_configuration.h"
#include "models/rir/vcs_info.h"

namespace zavlek::models::rir {

struct Repository {
  VcsInfo vcs;
  VcsInfo vcs_processed;
  OrderedMap<Text, VcsInfo> nested_repositories;
  RepositoryConfiguration config;

  static constexpr std::string_view kName = "Repository";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&Repository::vcs>{"vcs", Required},
        Field<&Repository::vcs_processed>{"vcs_processed", Required},
        Field<&Repository::nested_repositories>{"nested_repositories", Defaulted},
        Field<&Repository::config>{"config", Required},
    };
  }
};

}  // namespace zavlek::models::rir
