#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

// Why a rule violation is resolved.
ZAVLEK_ENUMERATION(RuleViolationResolutionReason, CANT_FIX_EXCEPTION, DYNAMIC_LINKAGE_EXCEPTION, EXAMPLE_OF_EXCEPTION,
                   LICENSE_ACQUIRED_EXCEPTION, NOT_MODIFIED_EXCEPTION, PATENT_GRANT_EXCEPTION);

}  // namespace zavlek::models::rir
