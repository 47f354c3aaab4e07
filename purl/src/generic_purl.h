// The parsed package URL.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "error.h"
#include "package_type.h"
#include "qualifiers.h"

namespace zavlek::purl {

// The decoded components of a package URL other than its type. Empty strings
// mean "absent" for namespace, version and subpath.
struct PurlParts {
  std::string namespace_;  // decoded segments joined by '/'
  std::string name;        // decoded; never empty in a GenericPurl that was built
  std::string version;     // decoded
  Qualifiers qualifiers;   // decoded, sorted by key, no empty value once built
  std::string subpath;     // decoded segments joined by '/'

  friend bool operator==(const PurlParts&, const PurlParts&) = default;
};

class GenericPurl;
using PurlResult = std::variant<GenericPurl, PackageError>;

// A package URL of one of the supported types, decoded, checked and
// normalised. Immutable once built; obtained from from_str() or
// GenericPurlBuilder::build(). A default-constructed value is a placeholder
// (type cargo, no name) that no parse produces; it is meant only to be
// overwritten, e.g. by parse().
class GenericPurl {
 public:
  GenericPurl() = default;

  // Parses a package-URL text; see parse.cpp for the exact steps.
  static PurlResult from_str(std::string_view text);

  PackageType package_type() const noexcept { return type_; }
  const PurlParts& parts() const noexcept { return parts_; }
  const std::string& namespace_() const noexcept { return parts_.namespace_; }
  const std::string& name() const noexcept { return parts_.name; }
  const std::string& version() const noexcept { return parts_.version; }
  const Qualifiers& qualifiers() const noexcept { return parts_.qualifiers; }
  const std::string& subpath() const noexcept { return parts_.subpath; }

  // Writes the canonical text to `sink`, a callable taking std::string_view
  // (returning void, or bool where false is a write failure). Returns false
  // when the sink failed; the output is then cut short. Defined in format.h.
  template <class Sink>
  bool fmt(Sink&& sink) const;

  friend bool operator==(const GenericPurl&, const GenericPurl&) = default;

 private:
  friend class GenericPurlBuilder;
  GenericPurl(PackageType type, PurlParts parts) : type_(type), parts_(std::move(parts)) {}

  PackageType type_{};
  PurlParts parts_;
};

}  // namespace zavlek::purl
