// One snippet a scanner matched against a place in the scanned code.
#pragma once

#include "models/record.h"
#include "models/rir/provenance.h"
#include "models/rir/text_location.h"

namespace zavlek::models::rir {

struct Snippet {
  double score = 0.0;
  TextLocation location;
  Provenance provenance;
  // Plain text: never parsed or normalised as a package URL.
  Text purl;
  Text license;
  OrderedMap<Text, Text> additional_data;

  static constexpr std::string_view kName = "Snippet";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&Snippet::score>{"score", Required},
        Field<&Snippet::location>{"location", Required},
        Field<&Snippet::provenance>{"provenance", Required},
        Field<&Snippet::purl>{"purl", Required},
        Field<&Snippet::license>{"license", Required},
        Field<&Snippet::additional_data>{"additional_data", Defaulted},
    };
  }

  // Dropped only when equal to an earlier snippet in every field (the score
  // by bit pattern): several matched places of one package all stay.
  static constexpr bool kFieldIdentity = true;
};

}  // namespace zavlek::models::rir
