// A package's or project's declared licenses as processed by RIR: the SPDX
// expression, the mapping that produced it and what stayed unmapped.
#pragma once

#include <optional>

#include "models/record.h"

namespace zavlek::models::rir {

struct ProcessedDeclaredLicense {
  std::optional<Text> spdx_expression;
  OrderedMap<Text, Text> mapped;
  OrderedSet<Text> unmapped;

  static constexpr std::string_view kName = "ProcessedDeclaredLicense";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&ProcessedDeclaredLicense::spdx_expression>{"spdx_expression", Optional},
        Field<&ProcessedDeclaredLicense::mapped>{"mapped", Defaulted},
        Field<&ProcessedDeclaredLicense::unmapped>{"unmapped", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
