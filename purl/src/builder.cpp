#include "builder.h"

namespace zavlek::purl {

std::optional<PackageError> GenericPurlBuilder::finish_parts(PackageType type, PurlParts& parts) {
  // The type's rule runs first, so "pkg:maven/" fails on its namespace.
  if (auto error = type.finish(parts)) return error;
  if (parts.name.empty()) return ParseError::missing_required_field(PurlField::Name);
  parts.qualifiers.retain([](const Qualifier& q) { return !q.value.empty(); });
  if (std::string* value = parts.qualifiers.get("checksum")) {
    auto checksum = Checksum::try_from(*value);
    if (auto* error = std::get_if<ParseError>(&checksum)) return *error;
    if (auto error = std::get<Checksum>(checksum).write(*value)) return *error;
  }
  return std::nullopt;
}

PurlResult GenericPurlBuilder::build(PackageType type, PurlParts parts) {
  if (auto error = finish_parts(type, parts)) return *error;
  return GenericPurl(type, std::move(parts));
}

}  // namespace zavlek::purl
