#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

ZAVLEK_ENUMERATION(Severity, HINT, WARNING, ERROR);

}  // namespace zavlek::models::rir
