#pragma once

#include "models/record.h"

namespace zavlek::models::rir {

// The categories of one license.
struct LicenseCategorization {
  Text id;
  OrderedSet<Text> categories;

  static constexpr std::string_view kName = "LicenseCategorization";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&LicenseCategorization::id>{"id", Required},
        Field<&LicenseCategorization::categories>{"categories", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
