// The repository-configuration document: loading, its error texts with
// paths and positions, and the JSON text of its parts. The JSON text of
// whole documents is that of the test documents in
// documents/repository_configuration/ (full.yml uses every record and
// field), compared with their expected texts by the round trip.
#include "models/rir/repository_configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "models/document.h"
#include "tests/expected_text.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::rir::RepositoryConfiguration;

const std::filesystem::path kDocuments =
    std::filesystem::path(__FILE__).parent_path() / "documents" / "repository_configuration";

std::string load_error(const std::string& text) { return testing::load_error<RepositoryConfiguration>(text); }
std::string json_of(const std::string& text) { return testing::document_json<RepositoryConfiguration>(text); }

// Every spelling of an empty configuration gives the JSON text of the empty
// test document.
TEST(RepositoryConfiguration, EmptyDocuments) {
  const std::string empty = testing::expected_json(kDocuments / "empty.yml");
  for (const char* text : {"", "   \n", "# nothing\n", "---", "---\n", "--- # c\n...\n", "{}",
                           "analyzer:\nincludes: ~\nexcludes: null\nresolutions: Null\ncurations: NULL\n"
                           "package_configurations:\nlicense_choices:\nsnippet_choices:\n"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(json_of(text), empty);
  }
}

struct Case {
  std::string text;
  std::string expected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class RepositoryLoadCases : public ::testing::TestWithParam<Case> {};
TEST_P(RepositoryLoadCases, Message) { EXPECT_EQ(load_error(GetParam().text), GetParam().expected); }

const std::string kKeys =
    "expected one of `analyzer`, `includes`, `excludes`, `resolutions`, `curations`, `package_configurations`, "
    "`license_choices`, `snippet_choices`";
const std::string kIdentifier = "Field 'identifier' is invalid: must be in the format 'type:namespace:name:version'";

INSTANTIATE_TEST_SUITE_P(
    RepositoryRoot, RepositoryLoadCases,
    ::testing::Values(
        Case{"~", "invalid type: unit value, expected struct RepositoryConfiguration"},
        Case{"null", "invalid type: unit value, expected struct RepositoryConfiguration"},
        Case{"- a", "invalid type: sequence, expected struct RepositoryConfiguration"},
        Case{"''", "invalid type: string \"\", expected struct RepositoryConfiguration"},
        Case{"5", "invalid type: integer `5`, expected struct RepositoryConfiguration"}, Case{"!!str", "<ok>"},
        Case{"{}\n---\n{}\n", "deserializing from YAML containing more than one document is not supported"},
        Case{"analyzer: {}\n---\n", "deserializing from YAML containing more than one document is not supported"},
        Case{"{}\n--- [\n", "deserializing from YAML containing more than one document is not supported"},
        // An error in the first document wins over the second document.
        Case{"x: 1\n---\n{}\n", "unknown field `x`, " + kKeys},
        Case{"Analyzer: {}\n", "unknown field `Analyzer`, " + kKeys},
        Case{"<<: {analyzer: {}}\n", "unknown field `<<`, " + kKeys},
        Case{"{}: x\n", "invalid type: map, expected field identifier"},
        Case{"\n[a]: x\n", "invalid type: sequence, expected field identifier at line 2 column 1"},
        Case{"curations: ~\ncurations: {}\n", "duplicate field `curations`"},
        Case{"\nanalyzer:\nexcludes: {}\nanalyzer: {}\n", "duplicate field `analyzer` at line 2 column 1"},
        Case{"&k analyzer: {}\n*k : {}\n", "duplicate field `analyzer`"}, Case{"!!str analyzer: {}\n", "<ok>"},
        Case{"package_configurations: null\n",
             "package_configurations: invalid type: unit value, expected a sequence at line 1 column 25"},
        Case{"snippet_choices: ~\n",
             "snippet_choices: invalid type: unit value, expected a sequence at line 1 column 18"},
        Case{"snippet_choices: {}\n", "snippet_choices: invalid type: map, expected a sequence at line 1 column 18"},
        Case{"excludes: []\n", "excludes: invalid type: sequence, expected struct Excludes at line 1 column 11"},
        Case{"includes: x\n", "includes: invalid type: string \"x\", expected struct Includes at line 1 column 11"},
        Case{"analyzer: true\n",
             "analyzer: invalid type: boolean `true`, expected struct RepositoryAnalyzerConfiguration at line 1 column "
             "11"},
        Case{"resolutions: []\n",
             "resolutions: invalid type: sequence, expected struct Resolutions at line 1 column 14"},
        Case{"curations: 1\n", "curations: invalid type: integer `1`, expected struct Curations at line 1 column 12"},
        Case{"license_choices: ''\n",
             "license_choices: invalid type: string \"\", expected struct LicenseChoices at line 1 column 18"},
        Case{"analyzer: !!null x\n", "analyzer: invalid value: string \"x\", expected null at line 1 column 11"},
        // The reader fails before it reaches the broken text ...
        Case{"excludes: [\n", "excludes: invalid type: sequence, expected struct Excludes at line 1 column 11"},
        // ... or runs into it.
        Case{"excludes: {paths: [\n",
             "did not find expected node content at line 2 column 1, while parsing a flow node"},
        Case{"analyzer: {}\nexcludes: {paths: [}\n",
             "did not find expected node content at line 2 column 20, while parsing a flow node"}));

INSTANTIATE_TEST_SUITE_P(
    RepositoryParts, RepositoryLoadCases,
    ::testing::Values(
        Case{"excludes:\n  paths:\n    - {pattern: a, reason: OTHER}\n    - pattern: b\n      reason: other\n",
             "excludes.paths[1]: invalid PathExcludeReason value: other at line 4 column 7"},
        Case{"excludes:\n  scopes:\n    -\n", "excludes.scopes[0]: missing field `pattern` at line 3 column 6"},
        Case{"includes:\n  paths:\n    - ~\n",
             "includes.paths[0]: invalid type: unit value, expected struct PathInclude at line 3 column 7"},
        Case{"resolutions:\n  issues:\n    - message: m\n      reason: '1'\n      comment: c\n",
             "resolutions.issues[0]: invalid IssueResolutionReason value: 1 at line 3 column 7"},
        Case{"resolutions:\n  vulnerabilities:\n    - {id: CVE-1, reason: 1}\n",
             "resolutions.vulnerabilities[0]: missing field `comment` at line 3 column 7"},
        Case{"curations:\n  packages:\n    - id: x\n      curations: ~\n",
             "curations.packages[0].curations: invalid type: unit value, expected struct PackageCurationData at line "
             "4 column 18"},
        Case{"curations:\n  packages:\n    - id: x\n      curations:\n        labels: ~\n",
             "curations.packages[0].curations.labels: invalid type: unit value, expected a map at line 5 column 17"},
        Case{"curations:\n  license_findings:\n    - path: p\n      concluded_license: MIT\n      reason: CODE\n"
             "      start_lines: [1]\n",
             "curations.license_findings[0]: expected a string or an integer scalar at line 3 column 7"},
        Case{"package_configurations:\n  -\n", "package_configurations[0]: missing field `id` at line 2 column 4"},
        Case{"package_configurations:\n  - id: a:b:c\n",
             "package_configurations[0]: " + kIdentifier + " at line 2 column 5"},
        Case{"package_configurations:\n  - id: a:b:c:d\n    vcs: {}\n",
             "package_configurations[0].vcs: missing field `type` at line 3 column 10"},
        Case{"package_configurations:\n  - id: a:b:c:d\n    vcs: {type: git, url: u, path: p}\n",
             "package_configurations[0].vcs: unknown field `path`, expected one of `type`, `url`, `revision` at line 3 "
             "column 30"},
        Case{"license_choices:\n  package_license_choices:\n    - package_id: Maven:group:artifact\n",
             "license_choices.package_license_choices[0]: " + kIdentifier + " at line 3 column 7"},
        Case{"snippet_choices:\n  - provenance: {url: u}\n    choices:\n      - given:\n          source_location: "
             "{path: p, start_line: 1, end_line: 2}\n        choice:\n          reason: 4\n",
             "snippet_choices[0].choices[0].choice: invalid SnippetChoiceReason value: 4 at line 7 column 11"},
        Case{"snippet_choices:\n  -\n", "snippet_choices[0]: missing field `provenance` at line 2 column 4"},
        Case{"snippet_choices:\n  - provenance: {url: u}\n",
             "snippet_choices[0]: missing field `choices` at line 2 column 5"},
        Case{"analyzer:\n  package_managers:\n    NPM:\n      options: {a: ~}\n",
             "analyzer.package_managers.NPM: option 'a' is not a scalar at line 4 column 7"},
        Case{"analyzer:\n  allow_dynamic_versions: yes\n",
             "analyzer.allow_dynamic_versions: invalid type: string \"yes\", expected a boolean at line 2 column 27"}));

// Free-form values and lists nest as deep as the nesting budget allows.
TEST(RepositoryConfiguration, NestingAndRepetitionLimits) {
  auto nested = [](int depth) {
    return "curations:\n  packages:\n    - id: x\n      curations:\n        declared_license_mapping:\n          k: " +
           std::string(depth, '[') + std::string(depth, ']') + "\n";
  };
  EXPECT_EQ(load_error(nested(120)), "<ok>");
  std::string deep = load_error(nested(130));
  EXPECT_NE(deep.find("recursion limit exceeded"), std::string::npos) << deep;

  std::string laughs = "curations:\n  packages:\n    - id: x\n      curations:\n        declared_license_mapping:\n";
  laughs += "          a: &a [x, x, x, x, x, x, x, x, x, x]\n";
  for (char c = 'b'; c <= 'j'; ++c) {
    std::string prev(1, static_cast<char>(c - 1));
    laughs += std::string("          ") + c + ": &" + c + " [*" + prev + ", *" + prev + ", *" + prev + ", *" + prev +
              ", *" + prev + ", *" + prev + ", *" + prev + ", *" + prev + ", *" + prev + ", *" + prev + "]\n";
  }
  std::string repeated = load_error(laughs);
  EXPECT_NE(repeated.find("repetition limit exceeded"), std::string::npos) << repeated;
}

TEST(RepositoryConfiguration, AbsentEmptyAndOrder) {
  // Includes come before excludes whatever the input's order.
  EXPECT_EQ(
      json_of("excludes: {}\nincludes: {}\n"),
      "{\n  \"analyzer\": null,\n  \"includes\": {\n    \"paths\": []\n  },\n  \"excludes\": {\n    \"paths\": [],\n"
      "    \"scopes\": []\n  },\n  \"resolutions\": null,\n  \"curations\": null,\n"
      "  \"package_configurations\": [],\n  \"license_choices\": null,\n  \"snippet_choices\": []\n}");
  // An empty value is an absent part, `{}` an empty one.
  std::string error;
  auto doc = models::load_document<RepositoryConfiguration>("analyzer:\nresolutions: {}\nlicense_choices: {}\n", error);
  ASSERT_TRUE(doc) << error;
  EXPECT_FALSE(doc->root.analyzer);
  ASSERT_TRUE(doc->root.resolutions);
  EXPECT_TRUE(doc->root.resolutions->issues.empty());
  ASSERT_TRUE(doc->root.license_choices);
  // Aliases replay their node: the same configuration twice.
  doc = models::load_document<RepositoryConfiguration>(
      "package_configurations: [&p {id: 'Maven:a:b:1', path_excludes: [{pattern: x, reason: 1}]}, *p]\n", error);
  ASSERT_TRUE(doc) << error;
  ASSERT_EQ(doc->root.package_configurations.size(), 2u);
  EXPECT_EQ(doc->root.package_configurations[1].path_excludes[0].reason, models::rir::PathExcludeReason::BUILD_TOOL_OF);
}

}  // namespace
}  // namespace zavlek
