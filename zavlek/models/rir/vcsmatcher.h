// The version-control location a package configuration applies to. Unlike
// a curation's `VcsInfoCurationData`, the kind and URL are required and
// unknown keys are refused.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/vcs_type.h"

namespace zavlek::models::rir {

struct VcsMatcher {
  VcsType type;
  Text url;
  std::optional<Text> revision;

  static constexpr std::string_view kName = "VcsMatcher";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&VcsMatcher::type>{"type", Required},
        Field<&VcsMatcher::url>{"url", Required},
        Field<&VcsMatcher::revision>{"revision", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
