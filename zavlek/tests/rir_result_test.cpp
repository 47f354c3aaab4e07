// The RIR result document: its root and repository, the runs it holds and
// the keys it passes over. Its JSON text is that of the test documents in
// documents/rir_result/ (labels, absent runs, a small result, all four runs
// with non-finite scores), compared with their expected texts by the round
// trip.
#include "models/rir/rir_result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::rir::RirResult;
using testing::Row;

std::string load_error(const std::string& text) { return testing::load_error<RirResult>(text); }

const std::string kRepository =
    "repository:\n"
    "  vcs: {type: Git, url: 'https://example.org/app.git', revision: abc}\n"
    "  vcs_processed: {type: Git, url: 'https://example.org/app.git', revision: abc}\n"
    "  config:\n";

const std::string kHeader =
    "  start_time: 2024-01-01T00:00:00Z\n"
    "  end_time: 2024-01-01T00:10:00Z\n"
    "  environment: {rir_version: '1.0', build_jdk: '17', java_version: '17', os: Linux, processors: 4, "
    "max_memory: 1024}\n";

void check(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(load_error(row.text), row.expected);
  }
}

TEST(RirResult, Root) {
  check({
      {"", "missing field `repository`"},
      {"# only a comment\n", "missing field `repository` at line 2 column 1"},
      {"---", "missing field `repository` at line 2 column 1"},
      {"{}", "missing field `repository`"},
      {"null", "invalid type: unit value, expected struct RirResult"},
      {"- a", "invalid type: sequence, expected struct RirResult"},
      {kRepository, "<ok>"},
      {kRepository + "---\nrepository: 1\n",
       "deserializing from YAML containing more than one document is not supported"},
      {"labels: {}\n---\n", "missing field `repository`"},
      // Keys outside the table are passed over whatever they hold.
      {"Repository: {}\n", "missing field `repository`"},
      {kRepository + "extra: " + std::string(500, '[') + std::string(500, ']') + "\n", "<ok>"},
      {"base: &b {x: !local [1, *b2]}\n", "unknown anchor at line 1 column 25"},
      {kRepository + "notes: !local {a: &n [1]}\nmore: *n\nnotes: again\n<<: {x: 1}\n", "<ok>"},
      {kRepository + "repository: {}\n", "duplicate field `repository`"},
      {"\n" + kRepository + "evaluator: null\nevaluator:\n", "duplicate field `evaluator` at line 2 column 1"},
      {"[a]: 1\n", "invalid type: sequence, expected field identifier"},
      {"\nlabels: null\n", "labels: invalid type: unit value, expected a map at line 2 column 9"},
  });
}

TEST(RirResult, Repository) {
  const std::string vcs = "  vcs: {revision: r}\n";
  const std::string processed = "  vcs_processed: {revision: r}\n";
  check({
      {"repository:\n", "repository: missing field `vcs` at line 1 column 12"},
      {"repository: null\n", "repository: invalid type: unit value, expected struct Repository at line 1 column 13"},
      {"repository:\n" + processed + "  config:\n", "repository: missing field `vcs` at line 2 column 3"},
      {"repository:\n" + vcs + "  config:\n", "repository: missing field `vcs_processed` at line 2 column 3"},
      {"repository:\n" + vcs + processed, "repository: missing field `config` at line 2 column 3"},
      {"repository:\n" + vcs + processed + "  config:\n  extra: 1\n",
       "repository: unknown field `extra`, expected one of `vcs`, `vcs_processed`, `nested_repositories`, `config` "
       "at line 5 column 3"},
      {"repository:\n" + vcs + vcs, "repository: duplicate field `vcs` at line 2 column 3"},
      {"repository:\n" + vcs + processed + "  config: null\n",
       "repository.config: invalid type: unit value, expected struct RepositoryConfiguration at line 4 column 11"},
      {"repository:\n" + vcs + processed + "  config: {Analyzer: {}}\n",
       "repository.config: unknown field `Analyzer`, expected one of `analyzer`, `includes`, `excludes`, "
       "`resolutions`, `curations`, `package_configurations`, `license_choices`, `snippet_choices` at line 4 column "
       "12"},
      {"repository:\n" + vcs + processed + "  config:\n  nested_repositories: null\n",
       "repository.nested_repositories: invalid type: unit value, expected a map at line 5 column 24"},
      {"repository:\n" + vcs + processed + "  config:\n  nested_repositories: {a: {url: u}}\n",
       "repository.nested_repositories.a: missing field `revision` at line 5 column 28"},
  });
}

TEST(RirResult, Runs) {
  check({
      {kRepository + "analyzer:\nscanner: ~\nadvisor: null\nevaluator: NULL\n", "<ok>"},
      {kRepository + "advisor: ''\n",
       "advisor: invalid type: string \"\", expected struct AdvisorRun at line 5 column 10"},
      {kRepository + "advisor: !x\n", "advisor: missing field `config` at line 5 column 10"},
      {kRepository + "evaluator: {}\n", "evaluator: missing field `start_time` at line 5 column 12"},
      {kRepository + "evaluator:\n" + kHeader + "  violations: [{}]\n",
       "evaluator.violations[0]: missing field `rule` at line 9 column 16"},
      {kRepository + "analyzer:\n  config: {}\n  result: {projects: [], packages: [{id: 'a:b:c:d', purl: x}]}\n",
       "analyzer.result.packages[0].purl: URL scheme must be pkg at line 7 column 59"},
      {kRepository + "scanner:\n  config:\n  provenances: []\n  scanners: {}\n  files: []\n" + kHeader, "<ok>"},
      {kRepository + "scanner:\n  config: {}\n", "scanner: missing field `provenances` at line 6 column 3"},
      {kRepository + "scanner: {}\n", "scanner: missing field `config` at line 5 column 10"},
      {kRepository + "scanner: ''\n",
       "scanner: invalid type: string \"\", expected struct ScannerRun at line 5 column 10"},
      // Errors come in text order.
      {"scanner: {}\nrepository: 1\n", "scanner: missing field `config` at line 1 column 10"},
      {"labels: []\nscanner: {}\n", "labels: invalid type: sequence, expected a map at line 1 column 9"},
      {kRepository + "scanner: ~\nscanner: {}\n", "duplicate field `scanner`"},
  });
}

TEST(RirResult, NestingCountsFromTheRoot) {
  // Root (1), analyzer (2), result (3), projects (4), project (5), scopes
  // (6), scope (7), its list (8), then two per reference: the innermost of
  // 60 references stands at level 8 + 2 * 59 + 1 = 127.
  auto text = [](int depth) {
    std::string refs;
    for (int i = 0; i < depth; ++i)
      refs += "{id: r, linkage: 1" + std::string(i + 1 < depth ? ", dependencies: [" : "");
    for (int i = 0; i < depth; ++i) refs += i == 0 ? "}" : "]}";
    return kRepository +
           "analyzer:\n  config:\n  result:\n    packages: []\n    projects:\n    - {id: 'a:b:c:d', "
           "definition_file_path: '', declared_licenses: [], declared_licenses_processed: {}, vcs: {revision: ''}, "
           "vcs_processed: {revision: ''}, homepage_url: '', scopes: [{name: s, dependencies: [" +
           refs + "]}]}\n" + kHeader;
  };
  EXPECT_EQ(load_error(text(60)), "<ok>");
  EXPECT_EQ(load_error(text(61)).rfind("recursion limit exceeded at line 10 column ", 0), 0u) << load_error(text(61));
}

}  // namespace
}  // namespace zavlek
