// The parts of a repository's configuration: excludes and includes,
// curations, package configurations, resolutions, license and snippet
// choices, analyzer settings, and their reason enumerations.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_writer.h"
#include "models/enumeration.h"
#include "models/rir/curations.h"
#include "models/rir/excludes.h"
#include "models/rir/includes.h"
#include "models/rir/license_choices.h"
#include "models/rir/license_finding_curation.h"
#include "models/rir/package_configuration.h"
#include "models/rir/repository_analyzer_configuration.h"
#include "models/rir/resolutions.h"
#include "models/rir/snippet_choices.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::Text;
using namespace models::rir;
using testing::One;
using testing::read_error;
using testing::value_of;

using testing::expect_reads;
using testing::json_of;
using testing::Row;

template <class T>
std::string json_of_text(const std::string& text) {
  return json_of(value_of<T>(text));
}

// --- reason enumerations ---------------------------------------------------------

// Codes follow the list given, by name and by number, and stop at its end.
// What every enumeration refuses alike is tested once, on Severity
// (Enumerations.ReadByNameOrCode).
template <class E>
void expect_enumeration(std::string_view name, std::initializer_list<std::string_view> names) {
  SCOPED_TRACE(std::string(name));
  EXPECT_EQ(models::enum_names<E>.name, name);
  ASSERT_EQ(models::enum_names<E>.names.size(), names.size());
  std::size_t code = 1;
  for (std::string_view value : names) {
    EXPECT_EQ(models::enum_name(value_of<One<E>>("v: " + std::to_string(code)).v), value);
    EXPECT_EQ(value_of<One<E>>("v: " + std::string(value)).v, static_cast<E>(code));
    EXPECT_EQ(value_of<One<E>>("v: '" + std::string(value) + "'").v, static_cast<E>(code));
    EXPECT_EQ(json_of(value_of<One<E>>("v: " + std::to_string(code)).v), '"' + std::string(value) + '"');
    ++code;
  }
  const std::string past_end = std::to_string(names.size() + 1);
  EXPECT_EQ(read_error<One<E>>("v: " + past_end + "\n"), "invalid " + std::string(name) + " value: " + past_end);
}

TEST(RepositoryEnumerations, CodesAndNames) {
  expect_enumeration<PathExcludeReason>(
      "PathExcludeReason", {"BUILD_TOOL_OF", "DATA_FILE_OF", "DOCUMENTATION_OF", "EXAMPLE_OF", "OPTIONAL_COMPONENT_OF",
                            "OTHER", "PROVIDED_BY", "TEST_OF", "TEST_TOOL_OF"});
  expect_enumeration<PathIncludeReason>("PathIncludeReason", {"SOURCE_OF", "OTHER"});
  expect_enumeration<ScopeExcludeReason>(
      "ScopeExcludeReason",
      {"BUILD_TOOL_OF", "BUILD_DEPENDENCY_OF", "DEV_DEPENDENCY_OF", "DOCUMENTATION_DEPENDENCY_OF", "PROVIDED_BY",
       "PROVIDED_DEPENDENCY_OF", "TEST_TOOL_OF", "TEST_DEPENDENCY_OF", "RUNTIME_DEPENDENCY_OF"});
  expect_enumeration<LicenseFindingCurationReason>(
      "LicenseFindingCurationReason",
      {"CODE", "DATA_OF", "DOCUMENTATION_OF", "INCORRECT", "NOT_DETECTED", "REFERENCE"});
  expect_enumeration<IssueResolutionReason>("IssueResolutionReason",
                                            {"BUILD_TOOL_ISSUE", "CANT_FIX_ISSUE", "SCANNER_ISSUE"});
  expect_enumeration<RuleViolationResolutionReason>(
      "RuleViolationResolutionReason",
      {"CANT_FIX_EXCEPTION", "DYNAMIC_LINKAGE_EXCEPTION", "EXAMPLE_OF_EXCEPTION", "LICENSE_ACQUIRED_EXCEPTION",
       "NOT_MODIFIED_EXCEPTION", "PATENT_GRANT_EXCEPTION"});
  expect_enumeration<VulnerabilityResolutionReason>(
      "VulnerabilityResolutionReason",
      {"CANT_FIX_VULNERABILITY", "INEFFECTIVE_VULNERABILITY", "INVALID_MATCH_VULNERABILITY", "MITIGATED_VULNERABILITY",
       "NOT_A_VULNERABILITY", "WILL_NOT_FIX_VULNERABILITY", "WORKAROUND_FOR_VULNERABILITY"});
  expect_enumeration<SnippetChoiceReason>("SnippetChoiceReason", {"NO_RELEVANT_FINDING", "ORIGINAL_FINDING", "OTHER"});
}

// --- excludes and includes ---------------------------------------------------------

TEST(Marks, ReadingAndWriting) {
  auto e = value_of<PathExclude>("pattern: 12\nreason: 8\n");
  EXPECT_EQ(e.pattern, "12");
  EXPECT_EQ(e.reason, PathExcludeReason::TEST_OF);
  EXPECT_EQ(e.comment, "");
  EXPECT_EQ(json_of(e), "{\n  \"pattern\": \"12\",\n  \"reason\": \"TEST_OF\",\n  \"comment\": \"\"\n}");
  // The comment takes the text of any scalar, null spellings included.
  for (const auto& [value, comment] : std::vector<std::pair<std::string, std::string>>{
           {"~", "~"}, {"null", "null"}, {"", ""}, {"'x y'", "x y"}, {"5", "5"}, {"|\n  a\n  b", "a\nb\n"}}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(value_of<ScopeExclude>("pattern: p\nreason: 1\ncomment: " + value + "\n").comment, comment);
  }
  EXPECT_EQ(value_of<ScopeExclude>("pattern: test\nreason: 3\n").reason, ScopeExcludeReason::DEV_DEPENDENCY_OF);
  EXPECT_EQ(value_of<ScopeExclude>("pattern: test\nreason: 2\n").reason, ScopeExcludeReason::BUILD_DEPENDENCY_OF);
  EXPECT_EQ(value_of<PathInclude>("pattern: src/**\nreason: SOURCE_OF\n").reason, PathIncludeReason::SOURCE_OF);

  const std::string keys = "expected one of `pattern`, `reason`, `comment`";
  expect_reads<PathExclude>({
      {"", "missing field `pattern`"},
      {"{}", "missing field `pattern`"},
      {"comment: c", "missing field `pattern`"},
      {"reason: OTHER", "missing field `pattern`"},
      {"pattern: p", "missing field `reason`"},
      {"\npattern: p\n", "missing field `reason` at line 2 column 1"},
      {"\npattern: p\nreason: other\n", "invalid PathExcludeReason value: other at line 2 column 1"},
      {"\npattern: p\nreason: \"8\"\n", "invalid PathExcludeReason value: 8 at line 2 column 1"},
      {"\npattern: p\nreason:\n", "invalid PathExcludeReason value: Null at line 2 column 1"},
      {"pattern: p\npattern: [", "duplicate field `pattern`"},
      {"\ncomment: ~\ncomment: x\n", "duplicate field `comment` at line 2 column 1"},
      {"pattern: p\nPattern: q\n", "unknown field `Pattern`, " + keys + " at line 2 column 1"},
      {"pattern: p\n[a]: q\n", "invalid type: sequence, expected field identifier at line 2 column 1"},
      {"pattern: [a]\n", "pattern: invalid type: sequence, expected a string at line 1 column 10"},
      {"pattern: p\ncomment: {a: 1}\n", "comment: invalid type: map, expected a string at line 2 column 10"},
      {"~", "invalid type: unit value, expected struct PathExclude"},
      {"- a", "invalid type: sequence, expected struct PathExclude"},
      {"x", "invalid type: string \"x\", expected struct PathExclude"},
  });
  expect_reads<PathInclude>({
      {"pattern: p\nreason: 3\n", "invalid PathIncludeReason value: 3"},
      {"pattern: p\nreason: TEST_OF\n", "invalid PathIncludeReason value: TEST_OF"},
      {"~", "invalid type: unit value, expected struct PathInclude"},
  });
  expect_reads<ScopeExclude>({
      {"pattern: p\nreason: 10\n", "invalid ScopeExcludeReason value: 10"},
      {"true", "invalid type: boolean `true`, expected struct ScopeExclude"},
  });
}

TEST(Excludes, ReadingAndWriting) {
  for (const char* empty : {"", "{}", "paths:\nscopes:\n", "paths: []\nscopes: []\n"}) {
    SCOPED_TRACE(empty);
    EXPECT_EQ(json_of_text<Excludes>(empty), "{\n  \"paths\": [],\n  \"scopes\": []\n}");
  }
  EXPECT_EQ(json_of_text<Includes>("{}"), "{\n  \"paths\": []\n}");
  auto e = value_of<Excludes>(
      "scopes:\n  - {pattern: test, reason: TEST_DEPENDENCY_OF}\n"
      "paths:\n  - {pattern: docs/**, reason: DOCUMENTATION_OF, comment: Docs}\n"
      "  - {pattern: docs/**, reason: DOCUMENTATION_OF, comment: Docs}\n");
  ASSERT_EQ(e.paths.size(), 2u);  // repeats are kept
  EXPECT_EQ(
      json_of(e),
      "{\n  \"paths\": [\n"
      "    {\n      \"pattern\": \"docs/**\",\n      \"reason\": \"DOCUMENTATION_OF\",\n      \"comment\": \"Docs\"\n  "
      "  },\n"
      "    {\n      \"pattern\": \"docs/**\",\n      \"reason\": \"DOCUMENTATION_OF\",\n      \"comment\": \"Docs\"\n  "
      "  }\n"
      "  ],\n  \"scopes\": [\n"
      "    {\n      \"pattern\": \"test\",\n      \"reason\": \"TEST_DEPENDENCY_OF\",\n      \"comment\": \"\"\n    }\n"
      "  ]\n}");
  auto i = value_of<Includes>("paths:\n  - pattern: src/**\n    reason: 1\n    comment: Sources\n");
  ASSERT_EQ(i.paths.size(), 1u);
  EXPECT_EQ(i.paths[0].reason, PathIncludeReason::SOURCE_OF);

  expect_reads<Excludes>({
      {"scopes: null", "scopes: invalid type: unit value, expected a sequence at line 1 column 9"},
      {"paths: ~", "paths: invalid type: unit value, expected a sequence at line 1 column 8"},
      {"paths: {}", "paths: invalid type: map, expected a sequence at line 1 column 8"},
      {"paths: x", "paths: invalid type: string \"x\", expected a sequence at line 1 column 8"},
      {"paths:\n  - ~\n", "paths[0]: invalid type: unit value, expected struct PathExclude at line 2 column 5"},
      {"scopes:\n  - ~\n", "scopes[0]: invalid type: unit value, expected struct ScopeExclude at line 2 column 5"},
      {"paths:\n  -\n", "paths[0]: missing field `pattern` at line 2 column 4"},
      {"paths:\n  - {pattern: a, reason: OTHER}\n  - pattern: b\n    reason: other\n",
       "paths[1]: invalid PathExcludeReason value: other at line 3 column 5"},
      {"paths: []\npaths: []\n", "duplicate field `paths`"},
      {"\nscopes:\nscopes: [\n", "duplicate field `scopes` at line 2 column 1"},
      {"paths: []\nincludes: []\n", "unknown field `includes`, expected `paths` or `scopes` at line 2 column 1"},
      {"- a", "invalid type: sequence, expected struct Excludes"},
  });
  expect_reads<Includes>({
      {"paths: []\nscopes: []\n", "unknown field `scopes`, expected `paths` at line 2 column 1"},
      {"paths:\n  - pattern: a\n    reason: 2\n  - {reason: 1}\n",
       "paths[1]: missing field `pattern` at line 4 column 5"},
      {"~", "invalid type: unit value, expected struct Includes"},
  });
}

// --- license finding curations ---------------------------------------------------

TEST(LicenseFindingCuration, ReadingAndWriting) {
  const std::string base = "path: src/a.c\nconcluded_license: MIT\nreason: 2\n";
  auto c = value_of<LicenseFindingCuration>(base);
  EXPECT_EQ(c.reason, LicenseFindingCurationReason::DATA_OF);
  EXPECT_EQ(json_of(c),
            "{\n  \"path\": \"src/a.c\",\n  \"start_lines\": null,\n  \"line_count\": null,\n"
            "  \"detected_license\": null,\n  \"concluded_license\": \"MIT\",\n  \"reason\": \"DATA_OF\",\n"
            "  \"comment\": null\n}");
  auto full = value_of<LicenseFindingCuration>(
      "comment: c\nreason: INCORRECT\nconcluded_license: Apache-2.0\ndetected_license: GPL-2.0-only\n"
      "line_count: -3\nstart_lines: 1, 5\npath: ~\n");
  EXPECT_EQ(json_of(full),
            "{\n  \"path\": \"~\",\n  \"start_lines\": \"1, 5\",\n  \"line_count\": -3,\n"
            "  \"detected_license\": \"GPL-2.0-only\",\n  \"concluded_license\": \"Apache-2.0\",\n"
            "  \"reason\": \"INCORRECT\",\n  \"comment\": \"c\"\n}");

  // start_lines: the text of any scalar, numbers as their number text.
  struct Lines {
    const char* value;
    const char* text;  // null: none
  };
  for (const Lines& row : {Lines{"12", "12"}, Lines{"10-20", "10-20"}, Lines{"'10'", "10"}, Lines{"010", "010"},
                           Lines{"1.50", "1.5"}, Lines{"0x10", "16"}, Lines{"true", "true"}, Lines{"' '", " "},
                           Lines{"'null'", "null"}, Lines{"\"~\"", "~"}, Lines{"''", nullptr}, Lines{"~", nullptr},
                           Lines{"null", nullptr}, Lines{"", nullptr}, Lines{"!!null ~", nullptr}}) {
    SCOPED_TRACE(row.value);
    auto v = value_of<LicenseFindingCuration>(base + "start_lines: " + row.value + "\n");
    if (row.text) {
      ASSERT_TRUE(v.start_lines);
      EXPECT_EQ(*v.start_lines, row.text);
    } else {
      EXPECT_FALSE(v.start_lines);
    }
  }
  EXPECT_FALSE(value_of<LicenseFindingCuration>(base + "line_count: ~\n").line_count);
  EXPECT_EQ(*value_of<LicenseFindingCuration>(base + "line_count: 0x10\n").line_count, 16);

  const std::string keys =
      "expected one of `path`, `start_lines`, `line_count`, `detected_license`, `concluded_license`, `reason`, "
      "`comment`";
  const std::string at_record = " at line 2 column 1";
  expect_reads<LicenseFindingCuration>({
      {"", "missing field `path`"},
      {"reason: CODE", "missing field `path`"},
      {"\npath: p\nreason: CODE\n", "missing field `concluded_license`" + at_record},
      {"\npath: p\nconcluded_license: MIT\n", "missing field `reason`" + at_record},
      {"\n" + base + "start_lines: [1, 2]\n", "expected a string or an integer scalar" + at_record},
      {"\n" + base + "start_lines: {a: 1}\n", "expected a string or an integer scalar" + at_record},
      {"\n" + base + "start_lines: !lines 5\n", "expected a string or an integer scalar" + at_record},
      {"\n" + base + "line_count: 1.5\n",
       "line_count: invalid type: floating point `1.5`, expected i64 at line 5 column 13"},
      {"\n" + base + "line_count: '5'\n", "line_count: invalid type: string \"5\", expected i64 at line 5 column 13"},
      {"\n" + base + "line_count: 9223372036854775808\n",
       "line_count: invalid type: integer `9223372036854775808`, expected i64 at line 5 column 13"},
      {"\n" + base + "line_count: -9223372036854775808\n", "<ok>"},
      {"\n" + base + "reason: CODE\n", "duplicate field `reason`" + at_record},
      {"\ncomment: ~\ncomment: x\n", "duplicate field `comment`" + at_record},
      {"\n" + base + "Reason: CODE\n", "unknown field `Reason`, " + keys + " at line 5 column 1"},
      {"\npath: p\nconcluded_license: MIT\nreason: code\n",
       "invalid LicenseFindingCurationReason value: code" + at_record},
      {"\npath: p\nconcluded_license: MIT\nreason: 7\n", "invalid LicenseFindingCurationReason value: 7" + at_record},
      {"~", "invalid type: unit value, expected struct LicenseFindingCuration"},
  });
}

// --- package curations -------------------------------------------------------------

TEST(PackageCuration, ReadingAndWriting) {
  auto c = value_of<PackageCuration>("id: 12\ncurations:\n");
  EXPECT_EQ(c.id, "12");
  EXPECT_EQ(json_of(c),
            "{\n  \"id\": \"12\",\n  \"curations\": {\n    \"comment\": null,\n    \"purl\": null,\n"
            "    \"cpe\": null,\n    \"authors\": null,\n    \"concluded_license\": null,\n"
            "    \"description\": null,\n    \"homepage_url\": null,\n    \"binary_artifact\": null,\n"
            "    \"source_artifact\": null,\n    \"vcs\": null,\n    \"is_metadata_only\": null,\n"
            "    \"is_modified\": null,\n    \"declared_license_mapping\": {},\n"
            "    \"source_code_origins\": null,\n    \"labels\": {}\n  }\n}");
  // The id is text: any number of colon-separated parts.
  for (const char* id : {"Maven:org.example:lib", "a:b:c:d:e", "':::'", "'NPM::left-pad:'", "'~'", "12"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(read_error<PackageCuration>(std::string("id: ") + id + "\ncurations: {}\n"), "<ok>");
  }
  expect_reads<PackageCuration>({
      {"", "missing field `id`"},
      {"curations: {}", "missing field `id`"},
      {"id: x", "missing field `curations`"},
      {"id: x\ncurations: ~\n",
       "curations: invalid type: unit value, expected struct PackageCurationData at line 2 column 12"},
      {"id: x\ncurations: []\n",
       "curations: invalid type: sequence, expected struct PackageCurationData at line 2 column 12"},
      {"id: x\nid: y\n", "duplicate field `id`"},
      {"id: x\ncuration: {}\n", "unknown field `curation`, expected `id` or `curations` at line 2 column 1"},
      {"~", "invalid type: unit value, expected struct PackageCuration"},
  });
}

TEST(PackageCurationData, Fields) {
  auto d = value_of<PackageCurationData>(
      "comment: Fixed metadata\n"
      "purl: pkg:Maven/Org.Example/lib%40x@1.0\n"
      "cpe: cpe:2.3:a:example:lib:1.0\n"
      "authors: [Ann, ~, 12]\n"
      "concluded_license: Apache-2.0 OR MIT\n"
      "description: A library\n"
      "homepage_url: https://example.org\n"
      "binary_artifact: {url: https://example.org/lib.jar, hash: {value: abc, algorithm: SHA-1}}\n"
      "source_artifact: {url: https://example.org/lib-sources.jar}\n"
      "vcs: {type: GIT, url: https://example.org/lib.git, branch: main}\n"
      "is_metadata_only: false\n"
      "is_modified: True\n"
      "declared_license_mapping: {Apache 2: Apache-2.0, custom: {b: 1, a: [1, ~]}, Apache 2: Apache-2.0 WITH x}\n"
      "source_code_origins: [ARTIFACT, 1, VCS]\n"
      "labels: {z: 1, a: ~, m: }\n");
  EXPECT_EQ(
      json_of(d),
      "{\n  \"comment\": \"Fixed metadata\",\n  \"purl\": \"pkg:Maven/Org.Example/lib%40x@1.0\",\n"
      "  \"cpe\": \"cpe:2.3:a:example:lib:1.0\",\n  \"authors\": [\n    \"Ann\",\n    \"~\",\n    \"12\"\n  ],\n"
      "  \"concluded_license\": \"Apache-2.0 OR MIT\",\n  \"description\": \"A library\",\n"
      "  \"homepage_url\": \"https://example.org\",\n"
      "  \"binary_artifact\": {\n    \"url\": \"https://example.org/lib.jar\",\n"
      "    \"hash\": {\n      \"value\": \"abc\",\n      \"algorithm\": \"SHA1\"\n    }\n  },\n"
      "  \"source_artifact\": {\n    \"url\": \"https://example.org/lib-sources.jar\",\n    \"hash\": null\n  },\n"
      "  \"vcs\": {\n    \"type\": \"GIT\",\n    \"url\": \"https://example.org/lib.git\",\n"
      "    \"revision\": null,\n    \"path\": null\n  },\n"
      "  \"is_metadata_only\": false,\n  \"is_modified\": true,\n"
      "  \"declared_license_mapping\": {\n    \"Apache 2\": \"Apache-2.0 WITH x\",\n"
      "    \"custom\": {\n      \"a\": [\n        1,\n        null\n      ],\n      \"b\": 1\n    }\n  },\n"
      "  \"source_code_origins\": [\n    \"ARTIFACT\",\n    \"VCS\",\n    \"VCS\"\n  ],\n"
      "  \"labels\": {\n    \"z\": \"1\",\n    \"a\": \"~\",\n    \"m\": \"\"\n  }\n}");

  // Absent and null are the same for the optional fields; an empty
  // sequence stays an empty list.
  auto n = value_of<PackageCurationData>("authors: ~\nis_modified: null\nsource_code_origins:\nvcs: NULL\n");
  EXPECT_FALSE(n.authors);
  EXPECT_FALSE(n.is_modified);
  EXPECT_FALSE(n.source_code_origins);
  EXPECT_FALSE(n.vcs);
  auto e = value_of<PackageCurationData>("authors: []\nsource_code_origins: []\nlabels:\ndeclared_license_mapping:\n");
  ASSERT_TRUE(e.authors);
  EXPECT_TRUE(e.authors->empty());
  ASSERT_TRUE(e.source_code_origins);
  EXPECT_TRUE(e.labels.empty());
  EXPECT_FALSE(*value_of<PackageCurationData>("is_modified: false").is_modified);

  const std::string keys =
      "expected one of `comment`, `purl`, `cpe`, `authors`, `concluded_license`, `description`, `homepage_url`, "
      "`binary_artifact`, `source_artifact`, `vcs`, `is_metadata_only`, `is_modified`, `declared_license_mapping`, "
      "`source_code_origins`, `labels`";
  expect_reads<PackageCurationData>({
      {"Comment: x", "unknown field `Comment`, " + keys},
      {"comment: ~\ncomment: x\n", "duplicate field `comment`"},
      {"labels: ~", "labels: invalid type: unit value, expected a map at line 1 column 9"},
      {"labels: [a]", "labels: invalid type: sequence, expected a map at line 1 column 9"},
      {"labels: {a: [1]}", "labels.a: invalid type: sequence, expected a string at line 1 column 13"},
      {"labels: {[a]: b}", "labels: invalid type: sequence, expected a string at line 1 column 10"},
      {"declared_license_mapping: null",
       "declared_license_mapping: invalid type: unit value, expected a map at line 1 column 27"},
      {"declared_license_mapping: [a]",
       "declared_license_mapping: invalid type: sequence, expected a map at line 1 column 27"},
      {"authors: x", "authors: invalid type: string \"x\", expected a sequence at line 1 column 10"},
      {"authors: [a, [b]]", "authors[1]: invalid type: sequence, expected a string at line 1 column 14"},
      {"is_modified: yes", "is_modified: invalid type: string \"yes\", expected a boolean at line 1 column 14"},
      {"is_metadata_only: 'true'",
       "is_metadata_only: invalid type: string \"true\", expected a boolean at line 1 column 19"},
      {"\nsource_code_origins: [ARTIFACT, vcs]\n",
       "source_code_origins: invalid SourceCodeOrigin value: vcs at line 2 column 22"},
      {"source_code_origins: VCS",
       "source_code_origins: invalid type: string \"VCS\", expected a sequence at line 1 column 22"},
      {"binary_artifact: []",
       "binary_artifact: invalid type: sequence, expected struct RemoteArtifact at line 1 column 18"},
      {"vcs: x", "vcs: invalid type: string \"x\", expected struct VcsInfoCurationData at line 1 column 6"},
      {"~", "invalid type: unit value, expected struct PackageCurationData"},
  });
}

TEST(VcsInfoCurationData, ReadingAndWriting) {
  auto v = value_of<VcsInfoCurationData>("type: GIT\nbranch: main\nbranch: [x, {y: z}]\n");
  ASSERT_TRUE(v.type);
  EXPECT_EQ(v.type->value, "GIT");
  EXPECT_FALSE(v.url);
  EXPECT_FALSE(v.revision);
  EXPECT_FALSE(v.path);
  EXPECT_EQ(json_of(v), "{\n  \"type\": \"GIT\",\n  \"url\": null,\n  \"revision\": null,\n  \"path\": null\n}");
  // An unknown kind is present, with the empty text.
  auto cvs = value_of<VcsInfoCurationData>("type: cvs\n");
  ASSERT_TRUE(cvs.type);
  EXPECT_EQ(cvs.type->value, "");
  for (const char* none : {"type: ~", "type:", "type: null"}) EXPECT_FALSE(value_of<VcsInfoCurationData>(none).type);
  EXPECT_EQ(json_of_text<VcsInfoCurationData>("{}"),
            "{\n  \"type\": null,\n  \"url\": null,\n  \"revision\": null,\n  \"path\": null\n}");
  auto all = value_of<VcsInfoCurationData>("path: sub\nrevision: 1.0\nurl: ''\ntype: Mercurial\n");
  EXPECT_EQ(json_of(all),
            "{\n  \"type\": \"Mercurial\",\n  \"url\": \"\",\n  \"revision\": \"1.0\",\n  \"path\": \"sub\"\n}");
  expect_reads<VcsInfoCurationData>({
      {"url: a\nurl: b\n", "duplicate field `url`"},
      {"type: [git]", "type: invalid type: sequence, expected a string at line 1 column 7"},
      {"- git", "invalid type: sequence, expected struct VcsInfoCurationData"},
  });
}

TEST(Curations, ReadingAndWriting) {
  for (const char* empty : {"", "{}", "packages:\nlicense_findings:\n"}) {
    SCOPED_TRACE(empty);
    EXPECT_EQ(json_of_text<Curations>(empty), "{\n  \"packages\": [],\n  \"license_findings\": []\n}");
  }
  auto c = value_of<Curations>(
      "license_findings:\n  - {path: a, concluded_license: MIT, reason: CODE}\n"
      "packages:\n  - {id: 'Maven:a:b:1', curations: {comment: one}}\n  - {id: 'Maven:a:b:1', curations: {comment: "
      "two}}\n");
  ASSERT_EQ(c.packages.size(), 2u);
  EXPECT_EQ(*c.packages[1].curations.comment, "two");
  ASSERT_EQ(c.license_findings.size(), 1u);
  expect_reads<Curations>({
      {"packages: ~", "packages: invalid type: unit value, expected a sequence at line 1 column 11"},
      {"license_findings: x", "license_findings: invalid type: string \"x\", expected a sequence at line 1 column 19"},
      {"packages:\n  -\n", "packages[0]: missing field `id` at line 2 column 4"},
      {"license_findings:\n  -\n", "license_findings[0]: missing field `path` at line 2 column 4"},
      {"packages:\n  - id: x\n", "packages[0]: missing field `curations` at line 2 column 5"},
      {"packages: []\nlicenses: []\n",
       "unknown field `licenses`, expected `packages` or `license_findings` at line 2 column 1"},
      {"packages: []\npackages: []\n", "duplicate field `packages`"},
      {"[]", "invalid type: sequence, expected struct Curations"},
  });
}

// --- package configurations ------------------------------------------------------

TEST(PackageConfiguration, ReadingAndWriting) {
  auto c = value_of<PackageConfiguration>("id: ':::'\n");
  EXPECT_EQ(c.id.text(), ":::");
  EXPECT_EQ(json_of(c),
            "{\n  \"id\": \":::\",\n  \"source_artifact_url\": null,\n  \"vcs\": null,\n"
            "  \"source_code_origin\": null,\n  \"path_excludes\": [],\n  \"license_finding_curations\": []\n}");
  auto full = value_of<PackageConfiguration>(
      "license_finding_curations:\n  - {path: LICENSE, concluded_license: MIT, reason: REFERENCE}\n"
      "path_excludes:\n  - {pattern: test/**, reason: TEST_OF}\n"
      "source_code_origin: 2\n"
      "vcs: {type: Git, url: https://example.org/lib.git, revision: v1.0}\n"
      "source_artifact_url: https://example.org/lib-1.0.tgz\n"
      "id: NPM:@scope:lib:1.0\n");
  EXPECT_EQ(full.id.namespace_(), "@scope");
  EXPECT_EQ(json_of(full),
            "{\n  \"id\": \"NPM:@scope:lib:1.0\",\n  \"source_artifact_url\": \"https://example.org/lib-1.0.tgz\",\n"
            "  \"vcs\": {\n    \"type\": \"Git\",\n    \"url\": \"https://example.org/lib.git\",\n"
            "    \"revision\": \"v1.0\"\n  },\n  \"source_code_origin\": \"ARTIFACT\",\n"
            "  \"path_excludes\": [\n    {\n      \"pattern\": \"test/**\",\n      \"reason\": \"TEST_OF\",\n"
            "      \"comment\": \"\"\n    }\n  ],\n  \"license_finding_curations\": [\n    {\n"
            "      \"path\": \"LICENSE\",\n      \"start_lines\": null,\n      \"line_count\": null,\n"
            "      \"detected_license\": null,\n      \"concluded_license\": \"MIT\",\n"
            "      \"reason\": \"REFERENCE\",\n      \"comment\": null\n    }\n  ]\n}");
  // The kind of a matcher: a known spelling as written, anything else empty.
  for (const auto& [type, kept] : std::vector<std::pair<std::string, std::string>>{
           {"Git", "Git"}, {"SUBVERSION", "SUBVERSION"}, {"cvs", ""}, {"~", ""}, {"", ""}, {"'git '", ""}}) {
    SCOPED_TRACE(type);
    auto m = value_of<PackageConfiguration>("id: a:b:c:d\nvcs: {type: " + type + ", url: u}\n");
    ASSERT_TRUE(m.vcs);
    EXPECT_EQ(m.vcs->type.value, kept);
    EXPECT_FALSE(m.vcs->revision);
  }
  for (const char* none : {"vcs: ~", "vcs:", "source_code_origin: ~", "source_code_origin:"}) {
    auto m = value_of<PackageConfiguration>(std::string("id: a:b:c:d\n") + none + "\n");
    EXPECT_FALSE(m.vcs);
    EXPECT_FALSE(m.source_code_origin);
  }

  const std::string identifier = "Field 'identifier' is invalid: must be in the format 'type:namespace:name:version'";
  const std::string at_record = " at line 2 column 1";
  expect_reads<PackageConfiguration>({
      {"", "missing field `id`"},
      {"source_artifact_url: u", "missing field `id`"},
      {"\nid: Maven:group:artifact\n", identifier + at_record},
      {"\nid: a:b:c:d:e\n", identifier + at_record},
      {"\nid: ~\n", identifier + at_record},
      {"\nid:\n", identifier + at_record},
      {"\nid: 12\n", identifier + at_record},
      {"id: [a]\n", "id: invalid type: sequence, expected a string at line 1 column 5"},
      {"id: a:b:c:d\nvcs: {}\n", "vcs: missing field `type` at line 2 column 6"},
      {"id: a:b:c:d\nvcs: {url: u}\n", "vcs: missing field `type` at line 2 column 6"},
      {"id: a:b:c:d\nvcs: {type: git}\n", "vcs: missing field `url` at line 2 column 6"},
      {"id: a:b:c:d\nvcs: {type: git, url: u, path: p}\n",
       "vcs: unknown field `path`, expected one of `type`, `url`, `revision` at line 2 column 26"},
      {"id: a:b:c:d\nvcs: {type: git, type: svn}\n", "vcs: duplicate field `type` at line 2 column 6"},
      {"id: a:b:c:d\nvcs: [git, u]\n", "vcs: invalid type: sequence, expected struct VcsMatcher at line 2 column 6"},
      {"id: a:b:c:d\nvcs: git\n", "vcs: invalid type: string \"git\", expected struct VcsMatcher at line 2 column 6"},
      {"\nid: a:b:c:d\nsource_code_origin: vcs\n", "invalid SourceCodeOrigin value: vcs" + at_record},
      {"\nid: a:b:c:d\nsource_code_origin: [VCS]\n",
       "invalid SourceCodeOrigin value: Sequence [String(\"VCS\")]" + at_record},
      {"id: a:b:c:d\npath_excludes: ~\n",
       "path_excludes: invalid type: unit value, expected a sequence at line 2 column 16"},
      {"id: a:b:c:d\nlicense_finding_curations: 5\n",
       "license_finding_curations: invalid type: integer `5`, expected a sequence at line 2 column 28"},
      {"id: a:b:c:d\npath_excludes:\n  - {pattern: a}\n",
       "path_excludes[0]: missing field `reason` at line 3 column 5"},
      {"id: a:b:c:d\nid: a:b:c:d\n", "duplicate field `id`"},
      {"id: a:b:c:d\nvcs_matcher: {}\n",
       "unknown field `vcs_matcher`, expected one of `id`, `source_artifact_url`, `vcs`, `source_code_origin`, "
       "`path_excludes`, `license_finding_curations` at line 2 column 1"},
      {"~", "invalid type: unit value, expected struct PackageConfiguration"},
  });
}

// --- resolutions ------------------------------------------------------------------

TEST(Resolutions, ReadingAndWriting) {
  for (const char* empty : {"", "{}", "issues:\nrule_violations:\nvulnerabilities:\n"}) {
    SCOPED_TRACE(empty);
    EXPECT_EQ(json_of_text<Resolutions>(empty),
              "{\n  \"issues\": [],\n  \"rule_violations\": [],\n  \"vulnerabilities\": []\n}");
  }
  auto r = value_of<Resolutions>(
      "vulnerabilities:\n  - {id: CVE-2024-0001, reason: 7, comment: Patched}\n"
      "rule_violations:\n  - {message: 'License GPL.*', reason: CANT_FIX_EXCEPTION, comment: }\n"
      "issues:\n  - {message: 12, reason: 2, comment: ~}\n  - {message: 12, reason: 2, comment: ~}\n");
  ASSERT_EQ(r.issues.size(), 2u);
  EXPECT_EQ(
      json_of(r),
      "{\n  \"issues\": [\n    {\n      \"message\": \"12\",\n      \"reason\": \"CANT_FIX_ISSUE\",\n"
      "      \"comment\": \"~\"\n    },\n    {\n      \"message\": \"12\",\n      \"reason\": \"CANT_FIX_ISSUE\",\n"
      "      \"comment\": \"~\"\n    }\n  ],\n  \"rule_violations\": [\n    {\n      \"message\": \"License GPL.*\",\n"
      "      \"reason\": \"CANT_FIX_EXCEPTION\",\n      \"comment\": \"\"\n    }\n  ],\n"
      "  \"vulnerabilities\": [\n    {\n      \"id\": \"CVE-2024-0001\",\n"
      "      \"reason\": \"WORKAROUND_FOR_VULNERABILITY\",\n      \"comment\": \"Patched\"\n    }\n  ]\n}");

  expect_reads<Resolutions>({
      {"issues: ~", "issues: invalid type: unit value, expected a sequence at line 1 column 9"},
      {"vulnerabilities: {}", "vulnerabilities: invalid type: map, expected a sequence at line 1 column 18"},
      {"issues:\n  -\n", "issues[0]: missing field `message` at line 2 column 4"},
      {"vulnerabilities:\n  -\n", "vulnerabilities[0]: missing field `id` at line 2 column 4"},
      {"issues:\n  - ~\n", "issues[0]: invalid type: unit value, expected struct IssueResolution at line 2 column 5"},
      {"rule_violations:\n  - []\n",
       "rule_violations[0]: invalid type: sequence, expected struct RuleViolationResolution at line 2 column 5"},
      {"vulnerabilities:\n  - x\n",
       "vulnerabilities[0]: invalid type: string \"x\", expected struct VulnerabilityResolution at line 2 column 5"},
      {"issues:\n  - message: m\n    reason: scanner_issue\n    comment: c\n",
       "issues[0]: invalid IssueResolutionReason value: scanner_issue at line 2 column 5"},
      {"rule_violations:\n  - {message: m, reason: 7, comment: c}\n",
       "rule_violations[0]: invalid RuleViolationResolutionReason value: 7 at line 2 column 5"},
      {"issues:\n  - {message: m, reason: 1}\n", "issues[0]: missing field `comment` at line 2 column 5"},
      {"issues:\n  - {message: m, comment: c}\n", "issues[0]: missing field `reason` at line 2 column 5"},
      {"issues:\n  - {reason: 1, comment: c}\n", "issues[0]: missing field `message` at line 2 column 5"},
      {"vulnerabilities:\n  - {reason: 1, comment: c}\n", "vulnerabilities[0]: missing field `id` at line 2 column 5"},
      {"issues:\n  - {message: m, reason: 1, reason: bad}\n", "issues[0]: duplicate field `reason` at line 2 column 5"},
      {"issues:\n  - {message: [m], reason: 1, comment: c}\n",
       "issues[0].message: invalid type: sequence, expected a string at line 2 column 15"},
      {"vulnerabilities:\n  - {id: x, reason: 1, comment: {a: b}}\n",
       "vulnerabilities[0].comment: invalid type: map, expected a string at line 2 column 33"},
      {"issues:\n  - {message: m, reason: 1, comment: c, severity: x}\n",
       "issues[0]: unknown field `severity`, expected one of `message`, `reason`, `comment` at line 2 column 41"},
      {"vulnerabilities:\n  - {message: m}\n",
       "vulnerabilities[0]: unknown field `message`, expected one of `id`, `reason`, `comment` at line 2 column 6"},
      {"issues: []\nissues: []\n", "duplicate field `issues`"},
      {"issues: []\nviolations: []\n",
       "unknown field `violations`, expected one of `issues`, `rule_violations`, `vulnerabilities` at line 2 column 1"},
      {"- a", "invalid type: sequence, expected struct Resolutions"},
  });
}

// --- license choices -----------------------------------------------------------------

TEST(LicenseChoices, ReadingAndWriting) {
  for (const char* empty : {"", "{}", "repository_license_choices:\npackage_license_choices:\n"}) {
    SCOPED_TRACE(empty);
    EXPECT_EQ(json_of_text<LicenseChoices>(empty),
              "{\n  \"repository_license_choices\": [],\n  \"package_license_choices\": []\n}");
  }
  auto c = value_of<LicenseChoices>(
      "package_license_choices:\n"
      "  - package_id: Maven:group:artifact:1.0\n"
      "    license_choices: [{given: GPL-2.0-only OR MIT, choice: MIT}]\n"
      "  - package_id: ':::'\n"
      "repository_license_choices:\n  - choice: Apache-2.0\n  - {given: '', choice: }\n  - {given: ~, choice: x}\n");
  EXPECT_EQ(json_of(c),
            "{\n  \"repository_license_choices\": [\n    {\n      \"given\": null,\n      \"choice\": \"Apache-2.0\"\n "
            "   },\n"
            "    {\n      \"given\": \"\",\n      \"choice\": \"\"\n    },\n"
            "    {\n      \"given\": null,\n      \"choice\": \"x\"\n    }\n  ],\n"
            "  \"package_license_choices\": [\n    {\n      \"package_id\": \"Maven:group:artifact:1.0\",\n"
            "      \"license_choices\": [\n        {\n          \"given\": \"GPL-2.0-only OR MIT\",\n"
            "          \"choice\": \"MIT\"\n        }\n      ]\n    },\n"
            "    {\n      \"package_id\": \":::\",\n      \"license_choices\": []\n    }\n  ]\n}");
  EXPECT_EQ(c.package_license_choices[0].package_id.version(), "1.0");

  const std::string identifier = "Field 'identifier' is invalid: must be in the format 'type:namespace:name:version'";
  expect_reads<LicenseChoices>({
      {"repository_license_choices: ~",
       "repository_license_choices: invalid type: unit value, expected a sequence at line 1 column 29"},
      {"package_license_choices: {}",
       "package_license_choices: invalid type: map, expected a sequence at line 1 column 26"},
      {"repository_license_choices:\n  -\n",
       "repository_license_choices[0]: missing field `choice` at line 2 column 4"},
      {"repository_license_choices:\n  - {given: a}\n",
       "repository_license_choices[0]: missing field `choice` at line 2 column 5"},
      {"repository_license_choices:\n  - {given: ~, given: a, choice: b}\n",
       "repository_license_choices[0]: duplicate field `given` at line 2 column 5"},
      {"repository_license_choices:\n  - {choice: a, license: b}\n",
       "repository_license_choices[0]: unknown field `license`, expected `given` or `choice` at line 2 column 17"},
      {"repository_license_choices:\n  - {choice: [a]}\n",
       "repository_license_choices[0].choice: invalid type: sequence, expected a string at line 2 column 14"},
      {"repository_license_choices:\n  - {given: {a: b}, choice: c}\n",
       "repository_license_choices[0].given: invalid type: map, expected a string at line 2 column 13"},
      {"repository_license_choices:\n  - ~\n",
       "repository_license_choices[0]: invalid type: unit value, expected struct SpdxLicenseChoice at line 2 column 5"},
      {"package_license_choices:\n  -\n", "package_license_choices[0]: missing field `package_id` at line 2 column 4"},
      {"package_license_choices:\n  - package_id: Maven:group:artifact\n",
       "package_license_choices[0]: " + identifier + " at line 2 column 5"},
      {"package_license_choices:\n  - package_id: a:b:c:d:e\n",
       "package_license_choices[0]: " + identifier + " at line 2 column 5"},
      {"package_license_choices:\n  - package_id: 12\n",
       "package_license_choices[0]: " + identifier + " at line 2 column 5"},
      {"package_license_choices:\n  - package_id: [a]\n",
       "package_license_choices[0].package_id: invalid type: sequence, expected a string at line 2 column 17"},
      {"package_license_choices:\n  - {package_id: 'a:b:c:d', choices: []}\n",
       "package_license_choices[0]: unknown field `choices`, expected `package_id` or `license_choices` at line 2 "
       "column 29"},
      {"package_license_choices:\n  - {package_id: 'a:b:c:d', license_choices: [{}]}\n",
       "package_license_choices[0].license_choices[0]: missing field `choice` at line 2 column 47"},
      {"package_license_choices:\n  - 'a:b:c:d'\n",
       "package_license_choices[0]: invalid type: string \"a:b:c:d\", expected struct PackageLicenseChoice at line 2 "
       "column 5"},
      {"package_license_choices: []\npackage_license_choices: []\n", "duplicate field `package_license_choices`"},
      {"choices: []", "unknown field `choices`, expected `repository_license_choices` or `package_license_choices`"},
      {"[]", "invalid type: sequence, expected struct LicenseChoices"},
  });
}

// --- snippet choices --------------------------------------------------------------

TEST(SnippetChoices, ReadingAndWriting) {
  const std::string given = "given: {source_location: {path: src/a.c, start_line: 10, end_line: 20}}";
  auto c = value_of<SnippetChoices>(
      "choices:\n"
      "  - " +
      given +
      "\n    choice: {purl: not a package url, reason: ORIGINAL_FINDING, comment: Ours}\n"
      "  - " +
      given +
      "\n    choice: {reason: 1}\n"
      "provenance: {url: https://example.org/repo.git}\n");
  EXPECT_EQ(json_of(c),
            "{\n  \"provenance\": {\n    \"url\": \"https://example.org/repo.git\"\n  },\n  \"choices\": [\n"
            "    {\n      \"given\": {\n        \"source_location\": {\n          \"path\": \"src/a.c\",\n"
            "          \"start_line\": 10,\n          \"end_line\": 20\n        }\n      },\n"
            "      \"choice\": {\n        \"purl\": \"not a package url\",\n        \"reason\": \"ORIGINAL_FINDING\",\n"
            "        \"comment\": \"Ours\"\n      }\n    },\n"
            "    {\n      \"given\": {\n        \"source_location\": {\n          \"path\": \"src/a.c\",\n"
            "          \"start_line\": 10,\n          \"end_line\": 20\n        }\n      },\n"
            "      \"choice\": {\n        \"purl\": null,\n        \"reason\": \"NO_RELEVANT_FINDING\",\n"
            "        \"comment\": null\n      }\n    }\n  ]\n}");
  for (const char* empty : {"choices:", "choices: []"})
    EXPECT_TRUE(value_of<SnippetChoices>(std::string("provenance: {url: u}\n") + empty + "\n").choices.empty());
  auto none = value_of<SnippetChoiceCriteria>("purl: ~\nreason: 3\ncomment:\n");
  EXPECT_FALSE(none.purl);
  EXPECT_FALSE(none.comment);
  EXPECT_EQ(none.reason, SnippetChoiceReason::OTHER);

  const std::string p = "provenance: {url: u}\n";
  expect_reads<SnippetChoices>({
      {"", "missing field `provenance`"},
      {"choices: []", "missing field `provenance`"},
      {"provenance: {url: u}", "missing field `choices`"},
      {"provenance:\nchoices: []\n", "provenance: missing field `url` at line 1 column 12"},
      {"provenance: ~\n",
       "provenance: invalid type: unit value, expected struct SnippetProvenance at line 1 column 13"},
      {"provenance: {url: [u]}\n", "provenance.url: invalid type: sequence, expected a string at line 1 column 19"},
      {"provenance: {url: u, path: p}\n", "provenance: unknown field `path`, expected `url` at line 1 column 22"},
      {p + "choices: ~\n", "choices: invalid type: unit value, expected a sequence at line 2 column 10"},
      {p + "choices:\n  -\n", "choices[0]: missing field `given` at line 3 column 4"},
      {p + "choices:\n  - given:\n", "choices[0].given: missing field `source_location` at line 3 column 11"},
      {p + "choices:\n  - given: ~\n",
       "choices[0].given: invalid type: unit value, expected struct SnippetChoiceGiven at line 3 column 12"},
      {p + "choices:\n  - " + given + "\n", "choices[0]: missing field `choice` at line 3 column 5"},
      {p + "choices:\n  - " + given + "\n    choice:\n",
       "choices[0].choice: missing field `reason` at line 4 column 12"},
      {p + "choices:\n  - " + given + "\n    choice:\n      reason: other\n",
       "choices[0].choice: invalid SnippetChoiceReason value: other at line 5 column 7"},
      {p + "choices:\n  - " + given + "\n    choice: {reason: 4}\n",
       "choices[0].choice: invalid SnippetChoiceReason value: 4 at line 4 column 13"},
      {p + "choices:\n  - " + given + "\n    choice: {reason: 1, purl: [a]}\n",
       "choices[0].choice.purl: invalid type: sequence, expected a string at line 4 column 31"},
      {p + "choices:\n  - " + given + "\n    choice: {reason: 1, reason: 2}\n",
       "choices[0].choice: duplicate field `reason` at line 4 column 13"},
      {p + "choices:\n  - " + given + "\n    choice: {reason: 1, why: x}\n",
       "choices[0].choice: unknown field `why`, expected one of `purl`, `reason`, `comment` at line 4 column 25"},
      {p + "choices:\n  - given: {source_location: {path: a}}\n",
       "choices[0].given.source_location: missing field `start_line` at line 3 column 30"},
      {p + "choices:\n  - given: {location: {}}\n",
       "choices[0].given: unknown field `location`, expected `source_location` at line 3 column 13"},
      {p + "choices:\n  - " + given + "\n    chosen: {}\n",
       "choices[0]: unknown field `chosen`, expected `given` or `choice` at line 4 column 5"},
      {p + "provenance: {url: v}\n", "duplicate field `provenance`"},
      {p + "choice: []\n", "unknown field `choice`, expected `provenance` or `choices` at line 2 column 1"},
      {"~", "invalid type: unit value, expected struct SnippetChoices"},
  });
  expect_reads<SnippetChoice>({
      {"- a", "invalid type: sequence, expected struct SnippetChoice"},
      {"given: {source_location: {path: a, start_line: 1, end_line: 2}}\nchoice: []\n",
       "choice: invalid type: sequence, expected struct SnippetChoiceCriteria at line 2 column 9"},
  });
}

// --- analyzer settings ------------------------------------------------------------

TEST(RepositoryAnalyzerConfiguration, ReadingAndWriting) {
  const std::string all_null =
      "{\n  \"allow_dynamic_versions\": null,\n  \"enabled_package_managers\": null,\n"
      "  \"disabled_package_managers\": null,\n  \"package_managers\": null,\n  \"skip_excluded\": null\n}";
  for (const char* empty : {"", "{}",
                            "allow_dynamic_versions:\nenabled_package_managers: ~\ndisabled_package_managers: null\n"
                            "package_managers: Null\nskip_excluded: NULL\n"}) {
    SCOPED_TRACE(empty);
    EXPECT_EQ(json_of_text<RepositoryAnalyzerConfiguration>(empty), all_null);
  }
  auto a = value_of<RepositoryAnalyzerConfiguration>(
      "skip_excluded: false\n"
      "package_managers:\n  NPM: {options: {legacyPeerDeps: true}}\n  Gradle: {must_run_after: [NPM]}\n"
      "  NPM: {must_run_after: []}\n"
      "disabled_package_managers: []\n"
      "enabled_package_managers: [Gradle, Gradle, 12, ~]\n"
      "allow_dynamic_versions: True\n");
  EXPECT_EQ(
      json_of(a),
      "{\n  \"allow_dynamic_versions\": true,\n  \"enabled_package_managers\": [\n    \"Gradle\",\n"
      "    \"Gradle\",\n    \"12\",\n    \"~\"\n  ],\n  \"disabled_package_managers\": [],\n"
      "  \"package_managers\": {\n    \"NPM\": {\n      \"must_run_after\": [],\n      \"options\": null\n    },\n"
      "    \"Gradle\": {\n      \"must_run_after\": [\n        \"NPM\"\n      ],\n      \"options\": null\n    }\n"
      "  },\n  \"skip_excluded\": false\n}");
  auto e = value_of<RepositoryAnalyzerConfiguration>("package_managers: {}\n");
  ASSERT_TRUE(e.package_managers);
  EXPECT_TRUE(e.package_managers->empty());

  expect_reads<RepositoryAnalyzerConfiguration>({
      {"allow_dynamic_versions: yes",
       "allow_dynamic_versions: invalid type: string \"yes\", expected a boolean at line 1 column 25"},
      {"skip_excluded: 1", "skip_excluded: invalid type: integer `1`, expected a boolean at line 1 column 16"},
      {"enabled_package_managers: Gradle",
       "enabled_package_managers: invalid type: string \"Gradle\", expected a sequence at line 1 column 27"},
      {"disabled_package_managers: {a: b}",
       "disabled_package_managers: invalid type: map, expected a sequence at line 1 column 28"},
      {"enabled_package_managers: [[NPM]]",
       "enabled_package_managers[0]: invalid type: sequence, expected a string at line 1 column 28"},
      {"package_managers: [NPM]", "package_managers: invalid type: sequence, expected a map at line 1 column 19"},
      {"package_managers: NPM", "package_managers: invalid type: string \"NPM\", expected a map at line 1 column 19"},
      {"package_managers:\n  NPM: {options: {a: [1]}}\n",
       "package_managers.NPM: option 'a' is not a scalar at line 2 column 8"},
      {"package_managers:\n  NPM: {option: {}}\n",
       "package_managers.NPM: unknown field `option`, expected `must_run_after` or `options` at line 2 column 9"},
      {"skip_excluded: ~\nskip_excluded: true\n", "duplicate field `skip_excluded`"},
      {"skipExcluded: true",
       "unknown field `skipExcluded`, expected one of `allow_dynamic_versions`, `enabled_package_managers`, "
       "`disabled_package_managers`, `package_managers`, `skip_excluded`"},
      {"- a", "invalid type: sequence, expected struct RepositoryAnalyzerConfiguration"},
  });
}

}  // namespace
}  // namespace zavlek
