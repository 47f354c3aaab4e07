#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

// Why license findings are curated.
ZAVLEK_ENUMERATION(LicenseFindingCurationReason, CODE, DATA_OF, DOCUMENTATION_OF, INCORRECT, NOT_DETECTED, REFERENCE);

}  // namespace zavlek::models::rir
