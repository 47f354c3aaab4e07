// Which license applies where a license expression offers a choice: for the
// whole repository, and per package. The license texts are kept as written,
// never parsed.
#pragma once

#include <optional>
#include <vector>

#include "models/record.h"
#include "models/rir/identifier.h"

namespace zavlek::models::rir {

// One choice: in `given` (or wherever a choice is offered, when absent),
// take `choice`.
struct SpdxLicenseChoice {
  std::optional<Text> given;
  Text choice;

  static constexpr std::string_view kName = "SpdxLicenseChoice";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&SpdxLicenseChoice::given>{"given", Optional},
        Field<&SpdxLicenseChoice::choice>{"choice", Required},
    };
  }
};

// The choices for one package, named by its parsed identifier.
struct PackageLicenseChoice {
  Identifier package_id;
  std::vector<SpdxLicenseChoice> license_choices;

  static constexpr std::string_view kName = "PackageLicenseChoice";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&PackageLicenseChoice::package_id>{"package_id", Required},
        Field<&PackageLicenseChoice::license_choices>{"license_choices", Defaulted},
    };
  }
};

struct LicenseChoices {
  std::vector<SpdxLicenseChoice> repository_license_choices;
  std::vector<PackageLicenseChoice> package_license_choices;

  static constexpr std::string_view kName = "LicenseChoices";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&LicenseChoices::repository_license_choices>{"repository_license_choices", Defaulted},
        Field<&LicenseChoices::package_license_choices>{"package_license_choices", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
