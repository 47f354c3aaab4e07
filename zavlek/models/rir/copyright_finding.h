// A copyright statement a scanner found at a place in a file.
#pragma once

#include "models/record.h"
#include "models/rir/text_location.h"

namespace zavlek::models::rir {

struct CopyrightFinding {
  Text statement;
  TextLocation location;

  static constexpr std::string_view kName = "CopyrightFinding";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&CopyrightFinding::statement>{"statement", Required},
        Field<&CopyrightFinding::location>{"location", Required},
    };
  }

  // Dropped only when equal to an earlier finding in every field: one
  // statement found in many files keeps every place.
  static constexpr bool kFieldIdentity = true;
};

}  // namespace zavlek::models::rir
