// A license a scanner found at a place in a file.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/text_location.h"

namespace zavlek::models::rir {

struct LicenseFinding {
  Text license;
  TextLocation location;
  // As the scanner gave it; NaN and infinities are kept (JSON shows them as null).
  std::optional<double> score;

  static constexpr std::string_view kName = "LicenseFinding";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&LicenseFinding::license>{"license", Required},
        Field<&LicenseFinding::location>{"location", Required},
        Field<&LicenseFinding::score>{"score", Optional},
    };
  }

  // A finding is dropped from its set only when an earlier one equals it in
  // every field (scores by bit pattern): one license found in many files
  // keeps every place it was found. The hash covers every field too, so
  // those many findings of one license do not share one hash chain.
  static constexpr bool kFieldIdentity = true;
};

}  // namespace zavlek::models::rir
