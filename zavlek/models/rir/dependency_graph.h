// The dependencies of one package manager's projects as a graph: the
// packages, the nodes that refer to them by index, the edges between nodes,
// the roots of each scope, and the scope roots as reference trees. Indexes
// are kept as written; nothing resolves or checks them.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/dependency_graph_edge.h"
#include "models/rir/dependency_graph_node.h"
#include "models/rir/dependency_reference.h"
#include "models/rir/identifier.h"
#include "models/rir/root_dependency_index.h"

namespace zavlek::models::rir {

struct DependencyGraph {
  std::vector<Identifier> packages;
  OrderedSet<DependencyReference> scope_roots;
  OrderedMap<Text, std::vector<RootDependencyIndex>> scopes;
  std::vector<DependencyGraphNode> nodes;
  OrderedSet<DependencyGraphEdge> edges;

  static constexpr std::string_view kName = "DependencyGraph";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&DependencyGraph::packages>{"packages", Defaulted},
        Field<&DependencyGraph::scope_roots>{"scope_roots", Defaulted},
        Field<&DependencyGraph::scopes>{"scopes", Defaulted},
        Field<&DependencyGraph::nodes>{"nodes", Defaulted},
        Field<&DependencyGraph::edges>{"edges", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
