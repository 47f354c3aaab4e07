// What one scanner reported for one body of source code.
#pragma once

#include "models/record.h"
#include "models/rir/provenance.h"
#include "models/rir/scan_summary.h"
#include "models/rir/scanner_details.h"

namespace zavlek::models::rir {

struct ScanResult {
  Provenance provenance;
  ScannerDetails scanner;
  ScanSummary summary;
  OrderedMap<Text, Text> additional_data;

  static constexpr std::string_view kName = "ScanResult";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&ScanResult::provenance>{"provenance", Required},
        Field<&ScanResult::scanner>{"scanner", Required},
        Field<&ScanResult::summary>{"summary", Required},
        Field<&ScanResult::additional_data>{"additional_data", Defaulted},
    };
  }

  // A scan result is dropped from its set only when an earlier one equals it
  // in every field: two scanners' results for the same source both stay.
  // The hash covers every field as well, so results that share a provenance
  // do not share one hash chain.
  static constexpr bool kFieldIdentity = true;
};

}  // namespace zavlek::models::rir
