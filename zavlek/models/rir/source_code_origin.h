#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

ZAVLEK_ENUMERATION(SourceCodeOrigin, VCS, ARTIFACT);

}  // namespace zavlek::models::rir
