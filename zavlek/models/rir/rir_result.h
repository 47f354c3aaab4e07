// The RIR result document: the repository and the runs of RIR's tools over
// it, with labels.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/advisor_run.h"
#include "models/rir/analyzer_run.h"
#include "models/rir/documents.h"
#include "models/rir/evaluator_run.h"
#include "models/rir/repository.h"
#include "models/rir/scanner_run.h"

namespace zavlek::models::rir {

struct RirResult {
  Repository repository;
  std::optional<AnalyzerRun> analyzer;
  std::optional<ScannerRun> scanner;
  std::optional<AdvisorRun> advisor;
  std::optional<EvaluatorRun> evaluator;
  OrderedMap<Text, Text> labels;

  static constexpr std::string_view kName = "RirResult";
  // Result files carry sections that other tools add; they are passed over.
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return Fields{
        Field<&RirResult::repository>{"repository", Required}, Field<&RirResult::analyzer>{"analyzer", Optional},
        Field<&RirResult::scanner>{"scanner", Optional},       Field<&RirResult::advisor>{"advisor", Optional},
        Field<&RirResult::evaluator>{"evaluator", Optional},   Field<&RirResult::labels>{"labels", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
