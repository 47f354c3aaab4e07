#pragma once

#include "models/enumeration.h"

namespace zavlek::models::rir {

// Why a snippet finding was chosen or dismissed.
ZAVLEK_ENUMERATION(SnippetChoiceReason, NO_RELEVANT_FINDING, ORIGINAL_FINDING, OTHER);

}  // namespace zavlek::models::rir
