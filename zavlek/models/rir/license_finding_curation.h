// A correction of the license findings in the files at a path: which license
// was detected and which one is concluded instead, and why. Paths and
// license expressions are kept as text, never interpreted.
#pragma once

#include <cstdint>
#include <optional>

#include "models/record.h"
#include "models/rir/coerce.h"
#include "models/rir/license_finding_curation_reason.h"

namespace zavlek::models::rir {

struct LicenseFindingCuration {
  Text path;
  // Line numbers as their authors wrote them: a number, or a text such as
  // "10, 20-30".
  std::optional<Text> start_lines;
  std::optional<std::int64_t> line_count;
  std::optional<Text> detected_license;
  Text concluded_license;
  LicenseFindingCurationReason reason = LicenseFindingCurationReason::Unset;
  std::optional<Text> comment;

  static constexpr std::string_view kName = "LicenseFindingCuration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&LicenseFindingCuration::path>{"path", Required},
        Field<&LicenseFindingCuration::start_lines, OptionalStringFromScalar>{"start_lines", Optional},
        Field<&LicenseFindingCuration::line_count>{"line_count", Optional},
        Field<&LicenseFindingCuration::detected_license>{"detected_license", Optional},
        Field<&LicenseFindingCuration::concluded_license>{"concluded_license", Required},
        Field<&LicenseFindingCuration::reason>{"reason", Required},
        Field<&LicenseFindingCuration::comment>{"comment", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
