#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "purl.h"

namespace zavlek::purl::testing {

// The canonical text of `text`, or "ERROR: message".
inline std::string canonical_or_error(std::string_view text) {
  PurlResult result = GenericPurl::from_str(text);
  if (const auto* error = std::get_if<PackageError>(&result)) return "ERROR: " + error->message();
  return to_string(std::get<GenericPurl>(result));
}

inline GenericPurl parse_ok(std::string_view text) {
  PurlResult result = GenericPurl::from_str(text);
  if (const auto* error = std::get_if<PackageError>(&result)) {
    ADD_FAILURE() << "parsing '" << text << "' failed: " << error->message();
    return GenericPurl{};
  }
  return std::get<GenericPurl>(std::move(result));
}

}  // namespace zavlek::purl::testing
