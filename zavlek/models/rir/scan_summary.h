// When a scan ran, what it found and what went wrong.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/copyright_finding.h"
#include "models/rir/issue.h"
#include "models/rir/license_finding.h"
#include "models/rir/snippet_finding.h"

namespace zavlek::models::rir {

struct ScanSummary {
  // Kept as written, never parsed as times.
  Text start_time;
  Text end_time;
  OrderedSet<LicenseFinding> licenses;
  OrderedSet<CopyrightFinding> copyrights;
  OrderedSet<SnippetFinding> snippets;
  std::vector<Issue> issues;

  static constexpr std::string_view kName = "ScanSummary";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&ScanSummary::start_time>{"start_time", Required},
        Field<&ScanSummary::end_time>{"end_time", Required},
        Field<&ScanSummary::licenses>{"licenses", Defaulted},
        Field<&ScanSummary::copyrights>{"copyrights", Defaulted},
        Field<&ScanSummary::snippets>{"snippets", Defaulted},
        Field<&ScanSummary::issues>{"issues", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
