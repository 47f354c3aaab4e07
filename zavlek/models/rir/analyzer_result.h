// What the analyzer found: the projects, the packages they depend on, the
// issues per package or project, and the dependency graphs per package
// manager.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/dependency_graph.h"
#include "models/rir/identifier.h"
#include "models/rir/issue.h"
#include "models/rir/package.h"
#include "models/rir/project.h"

namespace zavlek::models::rir {

struct AnalyzerResult {
  OrderedSet<Project> projects;
  OrderedSet<Package> packages;
  OrderedMap<Identifier, std::vector<Issue>> issues;
  OrderedMap<Text, DependencyGraph> dependency_graphs;

  static constexpr std::string_view kName = "AnalyzerResult";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&AnalyzerResult::projects>{"projects", Required},
        Field<&AnalyzerResult::packages>{"packages", Required},
        Field<&AnalyzerResult::issues>{"issues", Defaulted},
        Field<&AnalyzerResult::dependency_graphs>{"dependency_graphs", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
