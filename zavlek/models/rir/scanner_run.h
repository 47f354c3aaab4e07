// The scanner part of an RIR result: when and where the scan ran (the run
// header), with which configuration, and what it found.
#pragma once

#include <optional>
#include <vector>

#include "models/record.h"
#include "models/rir/base_run.h"
#include "models/rir/file_list.h"
#include "models/rir/identifier.h"
#include "models/rir/issue.h"
#include "models/rir/provenance_resolution_result.h"
#include "models/rir/scan_result.h"
#include "models/rir/scanner_configuration.h"

namespace zavlek::models::rir {

struct ScannerRun {
  BaseRun header;
  ScannerConfiguration config;
  OrderedSet<ProvenanceResolutionResult> provenances;
  // Absent is not the same as empty, on input and on output.
  std::optional<OrderedSet<ScanResult>> scan_results;
  OrderedMap<Identifier, std::vector<Issue>> issues;
  // Per package, the names of the scanners that ran on it.
  OrderedMap<Identifier, OrderedSet<Text>> scanners;
  OrderedSet<FileList> files;

  static constexpr std::string_view kName = "ScannerRun";
  static constexpr auto fields() {
    return Fields{
        Flattened<&ScannerRun::header>{},
        Field<&ScannerRun::config>{"config", Required},
        Field<&ScannerRun::provenances>{"provenances", Required},
        Field<&ScannerRun::scan_results>{"scan_results", Optional},
        Field<&ScannerRun::issues>{"issues", Defaulted},
        Field<&ScannerRun::scanners>{"scanners", Required},
        Field<&ScannerRun::files>{"files", Required},
    };
  }
};

}  // namespace zavlek::models::rir
