// A directed edge between two nodes of a dependency graph, by their
// indexes.
#pragma once

#include <cstdint>

#include "models/record.h"

namespace zavlek::models::rir {

struct DependencyGraphEdge {
  std::int64_t from = 0;
  std::int64_t to = 0;

  static constexpr std::string_view kName = "DependencyGraphEdge";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&DependencyGraphEdge::from>{"from", Required},
        Field<&DependencyGraphEdge::to>{"to", Required},
    };
  }

  // Identity: both ends.
  static constexpr bool kFieldIdentity = true;
};

}  // namespace zavlek::models::rir
