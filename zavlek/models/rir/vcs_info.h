// Where source code lives in version control.
#pragma once

#include "models/record.h"
#include "models/rir/vcs_type.h"

namespace zavlek::models::rir {

struct VcsInfo {
  VcsType type;
  Text url;
  Text revision;
  Text path;

  static constexpr std::string_view kName = "VcsInfo";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return Fields{
        Field<&VcsInfo::type>{"type", Defaulted},
        Field<&VcsInfo::url>{"url", Defaulted},
        Field<&VcsInfo::revision>{"revision", Required},
        Field<&VcsInfo::path>{"path", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
