#pragma once

#include "models/record.h"

namespace zavlek::models::rir {

// One license category: a name with an optional description.
struct LicenseCategory {
  Text name;
  Text description;

  static constexpr std::string_view kName = "LicenseCategory";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&LicenseCategory::name>{"name", Required},
        Field<&LicenseCategory::description>{"description", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
