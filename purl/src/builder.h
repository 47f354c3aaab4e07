// Checks and normalises decoded parts into a GenericPurl.
#pragma once

#include <optional>

#include "error.h"
#include "generic_purl.h"

namespace zavlek::purl {

class GenericPurlBuilder {
 public:
  // In this order: the type's rule (PackageType::finish); a non-empty name
  // ("Missing required field name"); qualifiers with empty values dropped;
  // the "checksum" qualifier normalised (Checksum), or "Invalid qualifier".
  static PurlResult build(PackageType type, PurlParts parts);

  // The same checks on parts held by the caller, adjusting them in place.
  // On failure the parts are left partly adjusted.
  [[nodiscard]] static std::optional<PackageError> finish_parts(PackageType type, PurlParts& parts);
};

}  // namespace zavlek::purl
