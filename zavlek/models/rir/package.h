// A package the analyzer found: its coordinates, what it declares about
// authors and licenses, where its artifacts and sources lie.
#pragma once

#include <optional>
#include <vector>

#include "models/record.h"
#include "models/rir/identifier.h"
#include "models/rir/package_url.h"
#include "models/rir/processed_declared_license.h"
#include "models/rir/remote_artifact.h"
#include "models/rir/source_code_origin.h"
#include "models/rir/vcs_info.h"

namespace zavlek::models::rir {

struct Package {
  Identifier id;
  purl::GenericPurl purl;
  std::optional<Text> cpe;
  OrderedSet<Text> authors;
  OrderedSet<Text> declared_licenses;
  ProcessedDeclaredLicense declared_licenses_processed;
  std::optional<Text> concluded_license;
  Text description;
  Text homepage_url;
  RemoteArtifact binary_artifact;
  RemoteArtifact source_artifact;
  VcsInfo vcs;
  VcsInfo vcs_processed;
  bool is_metadata_only = false;
  bool is_modified = false;
  std::optional<std::vector<SourceCodeOrigin>> source_code_origins;
  OrderedMap<Text, Text> labels;

  static constexpr std::string_view kName = "Package";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&Package::id>{"id", Required},
        Field<&Package::purl>{"purl", Required},
        Field<&Package::cpe>{"cpe", Optional},
        Field<&Package::authors>{"authors", Defaulted},
        Field<&Package::declared_licenses>{"declared_licenses", Required},
        Field<&Package::declared_licenses_processed>{"declared_licenses_processed", Required},
        Field<&Package::concluded_license>{"concluded_license", Optional},
        Field<&Package::description>{"description", Required},
        Field<&Package::homepage_url>{"homepage_url", Required},
        Field<&Package::binary_artifact>{"binary_artifact", Required},
        Field<&Package::source_artifact>{"source_artifact", Required},
        Field<&Package::vcs>{"vcs", Required},
        Field<&Package::vcs_processed>{"vcs_processed", Required},
        Field<&Package::is_metadata_only>{"is_metadata_only", Defaulted},
        Field<&Package::is_modified>{"is_modified", Defaulted},
        Field<&Package::source_code_origins>{"source_code_origins", Optional},
        Field<&Package::labels>{"labels", Defaulted},
    };
  }

  // One package per identifier: a later one with the same id is dropped.
  const Identifier& identity() const { return id; }
};

}  // namespace zavlek::models::rir
