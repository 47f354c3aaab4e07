// The corrected metadata of a package: every field is optional, so a
// correction names only what it changes. Texts (package URL, licenses) are
// kept as written, never parsed.
#pragma once

#include <optional>
#include <vector>

#include "models/free_form.h"
#include "models/record.h"
#include "models/rir/remote_artifact.h"
#include "models/rir/source_code_origin.h"
#include "models/rir/vcsinfo_curation_data.h"

namespace zavlek::models::rir {

struct PackageCurationData {
  std::optional<Text> comment;
  std::optional<Text> purl;
  std::optional<Text> cpe;
  std::optional<std::vector<Text>> authors;
  std::optional<Text> concluded_license;
  std::optional<Text> description;
  std::optional<Text> homepage_url;
  std::optional<RemoteArtifact> binary_artifact;
  std::optional<RemoteArtifact> source_artifact;
  std::optional<VcsInfoCurationData> vcs;
  std::optional<bool> is_metadata_only;
  std::optional<bool> is_modified;
  OrderedMap<Text, JsonValue> declared_license_mapping;
  std::optional<std::vector<SourceCodeOrigin>> source_code_origins;
  OrderedMap<Text, Text> labels;

  static constexpr std::string_view kName = "PackageCurationData";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&PackageCurationData::comment>{"comment", Optional},
        Field<&PackageCurationData::purl>{"purl", Optional},
        Field<&PackageCurationData::cpe>{"cpe", Optional},
        Field<&PackageCurationData::authors>{"authors", Optional},
        Field<&PackageCurationData::concluded_license>{"concluded_license", Optional},
        Field<&PackageCurationData::description>{"description", Optional},
        Field<&PackageCurationData::homepage_url>{"homepage_url", Optional},
        Field<&PackageCurationData::binary_artifact>{"binary_artifact", Optional},
        Field<&PackageCurationData::source_artifact>{"source_artifact", Optional},
        Field<&PackageCurationData::vcs>{"vcs", Optional},
        Field<&PackageCurationData::is_metadata_only>{"is_metadata_only", Optional},
        Field<&PackageCurationData::is_modified>{"is_modified", Optional},
        Field<&PackageCurationData::declared_license_mapping>{"declared_license_mapping", Defaulted},
        Field<&PackageCurationData::source_code_origins>{"source_code_origins", Optional},
        Field<&PackageCurationData::labels>{"labels", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
