// A project the analyzer found: its coordinates and definition file, what it
// declares about authors and licenses, where its sources lie, and its
// dependency scopes.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/identifier.h"
#include "models/rir/processed_declared_license.h"
#include "models/rir/scope.h"
#include "models/rir/vcs_info.h"

namespace zavlek::models::rir {

struct Project {
  Identifier id;
  std::optional<Text> cpe;
  Text definition_file_path;
  OrderedSet<Text> authors;
  OrderedSet<Text> declared_licenses;
  ProcessedDeclaredLicense declared_licenses_processed;
  VcsInfo vcs;
  VcsInfo vcs_processed;
  Text description;
  Text homepage_url;
  OrderedSet<Scope> scopes;
  std::optional<OrderedSet<Text>> scope_names;

  static constexpr std::string_view kName = "Project";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&Project::id>{"id", Required},
        Field<&Project::cpe>{"cpe", Optional},
        Field<&Project::definition_file_path>{"definition_file_path", Required},
        Field<&Project::authors>{"authors", Defaulted},
        Field<&Project::declared_licenses>{"declared_licenses", Required},
        Field<&Project::declared_licenses_processed>{"declared_licenses_processed", Required},
        Field<&Project::vcs>{"vcs", Required},
        Field<&Project::vcs_processed>{"vcs_processed", Required},
        Field<&Project::description>{"description", Defaulted},
        Field<&Project::homepage_url>{"homepage_url", Required},
        Field<&Project::scopes>{"scopes", Defaulted},
        Field<&Project::scope_names>{"scope_names", Optional},
    };
  }

  // One project per identifier: a later one with the same id is dropped.
  const Identifier& identity() const { return id; }
};

}  // namespace zavlek::models::rir
