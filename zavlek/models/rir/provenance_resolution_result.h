// The outcome of resolving one package's provenance: where its source came
// from, the repositories nested in it, and what went wrong on the way.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/identifier.h"
#include "models/rir/issue.h"
#include "models/rir/provenance.h"
#include "models/rir/vcs_info.h"

namespace zavlek::models::rir {

struct ProvenanceResolutionResult {
  Identifier id;
  // A null here means "not resolved", never the unknown provenance.
  std::optional<Provenance> package_provenance;
  OrderedMap<Text, VcsInfo> sub_repositories;
  std::optional<Issue> package_provenance_resolution_issue;
  std::optional<Issue> nested_provenance_resolution_issue;

  static constexpr std::string_view kName = "ProvenanceResolutionResult";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&ProvenanceResolutionResult::id>{"id", Required},
        Field<&ProvenanceResolutionResult::package_provenance>{"package_provenance", Optional},
        Field<&ProvenanceResolutionResult::sub_repositories>{"sub_repositories", Defaulted},
        Field<&ProvenanceResolutionResult::package_provenance_resolution_issue>{"package_provenance_resolution_issue",
                                                                                Optional},
        Field<&ProvenanceResolutionResult::nested_provenance_resolution_issue>{"nested_provenance_resolution_issue",
                                                                               Optional},
    };
  }

  // One result per package.
  const Identifier& identity() const { return id; }
};

}  // namespace zavlek::models::rir
