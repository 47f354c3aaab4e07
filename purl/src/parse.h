// Parsing package-URL texts.
#pragma once

#include <string>
#include <string_view>

#include "generic_purl.h"

namespace zavlek::purl {

// Parses `text`. On success stores the result in `out` and returns true; on
// failure leaves `out` unchanged, stores the error's text in
// `error_message` (replacing it) and returns false.
[[nodiscard]] bool parse(std::string_view text, GenericPurl& out, std::string& error_message);

}  // namespace zavlek::purl
