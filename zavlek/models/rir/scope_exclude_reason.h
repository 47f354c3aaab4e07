#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

// Why dependency scopes are excluded. The codes stored files use are not in
// alphabetical order: BUILD_TOOL_OF is 1 and BUILD_DEPENDENCY_OF 2.
ZAVLEK_ENUMERATION(ScopeExcludeReason, BUILD_TOOL_OF, BUILD_DEPENDENCY_OF, DEV_DEPENDENCY_OF,
                   DOCUMENTATION_DEPENDENCY_OF, PROVIDED_BY, PROVIDED_DEPENDENCY_OF, TEST_TOOL_OF, TEST_DEPENDENCY_OF,
                   RUNTIME_DEPENDENCY_OF);

}  // namespace zavlek::models::rir
