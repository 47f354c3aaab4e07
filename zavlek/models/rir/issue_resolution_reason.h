#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

// Why an issue is resolved.
ZAVLEK_ENUMERATION(IssueResolutionReason, BUILD_TOOL_ISSUE, CANT_FIX_ISSUE, SCANNER_ISSUE);

}  // namespace zavlek::models::rir
