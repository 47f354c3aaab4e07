// One run of the analyzer: the run header, the configuration it ran with,
// and what it found.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/analyzer_configuration.h"
#include "models/rir/analyzer_result.h"
#include "models/rir/base_run.h"

namespace zavlek::models::rir {

struct AnalyzerRun {
  BaseRun header;
  AnalyzerConfiguration config;
  std::optional<AnalyzerResult> result;

  static constexpr std::string_view kName = "AnalyzerRun";
  static constexpr auto fields() {
    return Fields{
        Flattened<&AnalyzerRun::header>{},
        Field<&AnalyzerRun::config>{"config", Required},
        Field<&AnalyzerRun::result>{"result", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
