// A named dependency scope of a project ("compile", "test", ...) with the
// references of the packages it depends on directly.
#pragma once

#include "models/record.h"
#include "models/rir/package_reference.h"

namespace zavlek::models::rir {

struct Scope {
  Text name;
  OrderedSet<PackageReference> dependencies;

  static constexpr std::string_view kName = "Scope";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&Scope::name>{"name", Required},
        Field<&Scope::dependencies>{"dependencies", Defaulted},
    };
  }

  Text identity() const { return name; }
};

}  // namespace zavlek::models::rir
