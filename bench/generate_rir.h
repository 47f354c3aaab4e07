// A deterministic generator of large, realistic RIR result documents: a
// repository with its configuration and all four runs over several
// ecosystems. The analyzer run has deep package-reference trees, dependency
// graphs of thousands of nodes and edges and long descriptions; the scanner
// run, most of the text as in real results, scan results with many license
// findings (locations, scores), copyright and snippet findings and file
// lists; the advisor run vulnerabilities with scored references and defects;
// the evaluator run rule violations with multi-line texts. Block and flow
// collections and every scalar style occur throughout.
#pragma once

#include <cstddef>
#include <string>

namespace zavlek::bench {

// The size of a generated document. Everything else (trees, graphs, issues,
// scan results, vulnerabilities, rule violations) grows with the number of
// packages.
struct RirShape {
  std::size_t packages = 2000;  // over all ecosystems
  std::size_t projects = 2;     // per ecosystem
  std::size_t tree_depth = 40;  // deepest package-reference tree below a scope
};

// The shape whose document is about `bytes` long (never below a few hundred
// packages).
RirShape rir_shape_for_size(std::size_t bytes);

// The same shape always gives the same text.
std::string generate_rir_result(const RirShape& shape);

}  // namespace zavlek::bench
