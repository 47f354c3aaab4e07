#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

// Why paths of a repository are included.
ZAVLEK_ENUMERATION(PathIncludeReason, SOURCE_OF, OTHER);

}  // namespace zavlek::models::rir
