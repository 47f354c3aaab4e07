// The corrections a repository declares: of package metadata and of license
// findings. They are held as read; nothing applies them.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/license_finding_curation.h"
#include "models/rir/package_curation.h"

namespace zavlek::models::rir {

struct Curations {
  std::vector<PackageCuration> packages;
  std::vector<LicenseFindingCuration> license_findings;

  static constexpr std::string_view kName = "Curations";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&Curations::packages>{"packages", Defaulted},
        Field<&Curations::license_findings>{"license_findings", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
