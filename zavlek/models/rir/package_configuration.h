// Settings for one package, named by its parsed identifier and optionally
// narrowed by source artifact, version-control location or source code
// origin: the path excludes and license finding curations that apply inside
// it. Nothing here matches it against packages.
#pragma once

#include <optional>
#include <vector>

#include "models/record.h"
#include "models/rir/identifier.h"
#include "models/rir/license_finding_curation.h"
#include "models/rir/path_exclude.h"
#include "models/rir/source_code_origin.h"
#include "models/rir/vcsmatcher.h"

namespace zavlek::models::rir {

struct PackageConfiguration {
  Identifier id;
  std::optional<Text> source_artifact_url;
  std::optional<VcsMatcher> vcs;
  std::optional<SourceCodeOrigin> source_code_origin;
  std::vector<PathExclude> path_excludes;
  std::vector<LicenseFindingCuration> license_finding_curations;

  static constexpr std::string_view kName = "PackageConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&PackageConfiguration::id>{"id", Required},
        Field<&PackageConfiguration::source_artifact_url>{"source_artifact_url", Optional},
        Field<&PackageConfiguration::vcs>{"vcs", Optional},
        Field<&PackageConfiguration::source_code_origin>{"source_code_origin", Optional},
        Field<&PackageConfiguration::path_excludes>{"path_excludes", Defaulted},
        Field<&PackageConfiguration::license_finding_curations>{"license_finding_curations", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
