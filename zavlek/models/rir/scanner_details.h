// The scanner that produced a scan result.
#pragma once

#include "models/record.h"

namespace zavlek::models::rir {

struct ScannerDetails {
  Text name;
  Text version;
  Text configuration;

  static constexpr std::string_view kName = "ScannerDetails";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&ScannerDetails::name>{"name", Required},
        Field<&ScannerDetails::version>{"version", Required},
        Field<&ScannerDetails::configuration>{"configuration", Required},
    };
  }
};

}  // namespace zavlek::models::rir
