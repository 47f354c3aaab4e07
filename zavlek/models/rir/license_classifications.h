#pragma once

#include <optional>
#include <vector>

#include "models/model.h"
#include "models/record.h"
#include "models/rir/documents.h"
#include "models/rir/license_categorization.h"
#include "models/rir/license_category.h"

namespace zavlek::models::rir {

// The license-classifications document.
struct LicenseClassifications {
  std::vector<LicenseCategory> categories;
  std::vector<LicenseCategorization> categorizations;

  static constexpr std::string_view kName = "LicenseClassifications";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&LicenseClassifications::categories>{"categories", Defaulted},
        Field<&LicenseClassifications::categorizations>{"categorizations", Defaulted},
    };
  }

  // Category names and categorization ids are unique, and every category a
  // categorization names exists. The first broken rule is reported.
  std::optional<ValidationError> validate() const;
};

}  // namespace zavlek::models::rir
