#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

// Why paths of a repository are excluded.
ZAVLEK_ENUMERATION(PathExcludeReason, BUILD_TOOL_OF, DATA_FILE_OF, DOCUMENTATION_OF, EXAMPLE_OF, OPTIONAL_COMPONENT_OF,
                   OTHER, PROVIDED_BY, TEST_OF, TEST_TOOL_OF);

}  // namespace zavlek::models::rir
