// One node of a dependency graph: which package (an index into the graph's
// packages), in which fragment, how it is linked, and its issues.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "models/record.h"
#include "models/rir/issue.h"
#include "models/rir/package_linkage.h"

namespace zavlek::models::rir {

struct DependencyGraphNode {
  std::optional<std::int64_t> pkg;
  std::int64_t fragment = 0;
  PackageLinkage linkage = PackageLinkage::DYNAMIC;
  std::vector<Issue> issues;

  static constexpr std::string_view kName = "DependencyGraphNode";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&DependencyGraphNode::pkg>{"pkg", Optional},
        Field<&DependencyGraphNode::fragment>{"fragment", Defaulted},
        Field<&DependencyGraphNode::linkage>{"linkage", Defaulted},
        Field<&DependencyGraphNode::issues>{"issues", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
