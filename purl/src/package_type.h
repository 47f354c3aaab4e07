// The package types that a package URL may name, and their per-type rules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "error.h"

namespace zavlek::purl {

struct PurlParts;

// One of the seven supported package types. Behaves like an enumeration
// (compare with PackageType::Npm etc.) and carries the per-type rules.
class PackageType {
 public:
  enum Value : std::uint8_t { Cargo, Gem, Golang, Maven, Npm, Nuget, Pypi };

  constexpr PackageType() noexcept = default;
  constexpr PackageType(Value v) noexcept : value_(v) {}        // NOLINT(google-explicit-constructor)
  constexpr operator Value() const noexcept { return value_; }  // NOLINT(google-explicit-constructor)

  // Looks `text` up among the seven type names, ignoring ASCII case, so "NPM",
  // "Npm" and "npm" all give Npm. Nothing for any other text.
  static std::optional<PackageType> from_str(std::string_view text) noexcept;

  // The type's text: its name in lower case ("cargo", ..., "pypi").
  constexpr std::string_view as_str() const noexcept { return kNames[value_]; }

  // Applies the type's rules to parts that were just decoded:
  //   maven: the namespace must be non-empty;
  //   nuget: the name is lower-cased;
  //   pypi:  the name is normalised (see the implementation);
  //   cargo, gem, golang, npm: nothing.
  std::optional<PackageError> finish(PurlParts& parts) const;

 private:
  static constexpr std::array<std::string_view, 7> kNames = {"cargo", "gem", "golang", "maven", "npm", "nuget", "pypi"};
  Value value_ = Cargo;
};

// Whether `text` has the syntax of a package type: non-empty, an ASCII letter
// first, then only ASCII letters, ASCII digits, '.', '+' and '-'. This says
// nothing about whether the type is supported.
bool is_valid_package_type(std::string_view text) noexcept;

}  // namespace zavlek::purl
