// One node of a project scope's dependency tree: a package, how it is
// linked, what was reported about it, and the references of its own
// dependencies.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/issue.h"
#include "models/rir/package_linkage.h"

namespace zavlek::models::rir {

struct PackageReference {
  // The package's identifier as written; never parsed, so any text is kept.
  Text id;
  PackageLinkage linkage = PackageLinkage::DYNAMIC;
  OrderedSet<PackageReference> dependencies;
  std::vector<Issue> issues;

  static constexpr std::string_view kName = "PackageReference";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&PackageReference::id>{"id", Required},
        Field<&PackageReference::linkage>{"linkage", Required},
        Field<&PackageReference::dependencies>{"dependencies", Defaulted},
        Field<&PackageReference::issues>{"issues", Defaulted},
    };
  }

  // Within one set, a package appears once: the first reference read wins.
  Text identity() const { return id; }
};

}  // namespace zavlek::models::rir
