#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

ZAVLEK_ENUMERATION(PackageLinkage, DYNAMIC, STATIC, PROJECT_DYNAMIC, PROJECT_STATIC);

}  // namespace zavlek::models::rir
