// A kind of finding an advisor can report.
#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

ZAVLEK_ENUMERATION(AdvisorCapability, DEFECTS, VULNERABILITIES);

}  // namespace zavlek::models::rir
