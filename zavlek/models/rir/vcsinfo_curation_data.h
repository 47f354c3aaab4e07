// A correction of a package's version-control location: only the parts it
// names change, so every part may be absent. Unlike `VcsInfo`, nothing is
// required and nothing defaults.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/vcs_type.h"

namespace zavlek::models::rir {

struct VcsInfoCurationData {
  std::optional<VcsType> type;
  std::optional<Text> url;
  std::optional<Text> revision;
  std::optional<Text> path;

  static constexpr std::string_view kName = "VcsInfoCurationData";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return Fields{
        Field<&VcsInfoCurationData::type>{"type", Optional},
        Field<&VcsInfoCurationData::url>{"url", Optional},
        Field<&VcsInfoCurationData::revision>{"revision", Optional},
        Field<&VcsInfoCurationData::path>{"path", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
