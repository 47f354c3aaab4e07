#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

ZAVLEK_ENUMERATION(LicenseSource, CONCLUDED, DECLARED, DETECTED);

}  // namespace zavlek::models::rir
