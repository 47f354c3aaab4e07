// A node of a dependency graph's tree of scope roots: an index into the
// graph's packages (with the fragment it belongs to), how it is linked, what
// was reported about it, and the references of its own dependencies.
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "models/record.h"
#include "models/rir/issue.h"
#include "models/rir/package_linkage.h"

namespace zavlek::models::rir {

struct DependencyReference {
  std::int64_t pkg = 0;
  std::int64_t fragment = 0;
  OrderedSet<DependencyReference> dependencies;
  PackageLinkage linkage = PackageLinkage::DYNAMIC;
  std::vector<Issue> issues;

  static constexpr std::string_view kName = "DependencyReference";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&DependencyReference::pkg>{"pkg", Required},
        Field<&DependencyReference::fragment>{"fragment", Defaulted},
        Field<&DependencyReference::dependencies>{"dependencies", Defaulted},
        Field<&DependencyReference::linkage>{"linkage", Defaulted},
        Field<&DependencyReference::issues>{"issues", Required},
    };
  }

  // The package and its fragment tell references apart; the rest of a later
  // equal reference is dropped with it.
  std::tuple<std::int64_t, std::int64_t> identity() const { return {pkg, fragment}; }
};

}  // namespace zavlek::models::rir
