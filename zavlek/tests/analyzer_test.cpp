// The analyzer run and everything below it: presence rules and defaults,
// identities in sets, the recursive reference trees, the run protocol's
// error order and the JSON text of its records. The JSON text of a whole
// run, header first, is that of the test document rir_result/analyzer-run.yml.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "json/json_writer.h"
#include "models/rir/analyzer_run.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::Text;
using namespace models::rir;
using testing::read_error;
using testing::value_of;

using testing::expect_reads;
using testing::json_of;
using testing::Row;

// Block text of a record's keys, in order.
using Entries = std::vector<std::pair<std::string, std::string>>;

// `base` with the keys of `changes` replaced (or appended); a change whose
// value is "-" drops the key.
std::string with(Entries base, const Entries& changes) {
  for (const auto& [key, value] : changes) {
    auto it = base.begin();
    while (it != base.end() && it->first != key) ++it;
    if (it == base.end())
      base.emplace_back(key, value);
    else
      it->second = value;
  }
  std::string text;
  for (const auto& [key, value] : base) {
    if (value == "-") continue;
    text += key + ": " + value + "\n";
  }
  return text;
}

const Entries kPackage = {
    {"id", "Maven:org.example:lib:1.0"},
    {"purl", "pkg:maven/org.example/lib@1.0"},
    {"declared_licenses", "[Apache-2.0]"},
    {"declared_licenses_processed", "{spdx_expression: Apache-2.0}"},
    {"description", "A library"},
    {"homepage_url", "https://example.org"},
    {"binary_artifact", "{url: 'https://example.org/lib.jar'}"},
    {"source_artifact", "{}"},
    {"vcs", "{type: Git, url: 'https://example.org/lib.git', revision: v1}"},
    {"vcs_processed", "{revision: ''}"},
};

const Entries kProject = {
    {"id", "Maven:org.example:app:1.0"},
    {"definition_file_path", "pom.xml"},
    {"declared_licenses", "[]"},
    {"declared_licenses_processed", "{}"},
    {"vcs", "{revision: r}"},
    {"vcs_processed", "{revision: r}"},
    {"homepage_url", "''"},
};

TEST(Package, PresenceAndValues) {
  const std::string keys =
      "`id`, `purl`, `cpe`, `authors`, `declared_licenses`, `declared_licenses_processed`, `concluded_license`, "
      "`description`, `homepage_url`, `binary_artifact`, `source_artifact`, `vcs`, `vcs_processed`, "
      "`is_metadata_only`, `is_modified`, `source_code_origins`, `labels`";
  expect_reads<Package>({
      {with(kPackage, {}), "<ok>"},
      {"", "missing field `id`"},
      {"id: a:b:c:d\n", "missing field `purl`"},
      {with(kPackage, {{"description", "-"}}), "missing field `description`"},
      {with(kPackage, {{"homepage_url", "-"}, {"vcs", "-"}}), "missing field `homepage_url`"},
      {with(kPackage, {{"declared_licenses", "-"}}), "missing field `declared_licenses`"},
      {with(kPackage, {{"vcs_processed", "-"}}), "missing field `vcs_processed`"},
      // An error met in the entries comes before a missing key.
      {with(kPackage, {{"id", "-"}, {"is_modified", "yes"}}),
       "is_modified: invalid type: string \"yes\", expected a boolean at line 10 column 14"},
      {with(kPackage, {{"Description", "x"}}),
       "unknown field `Description`, expected one of " + keys + " at line 11 column 1"},
      {with(kPackage, {{"cpe", "a"}, {"cpe", "b"}}), "<ok>"},
      {with(kPackage, {}) + "cpe: a\ncpe: [b\n", "duplicate field `cpe`"},
      {with(kPackage, {{"id", "Maven:org.example:lib"}}),
       "Field 'identifier' is invalid: must be in the format 'type:namespace:name:version'"},
      {with(kPackage, {{"purl", "pkg:maven/lib"}}), "purl: The namespace field must be present at line 2 column 7"},
      {with(kPackage, {{"purl", "~"}}), "purl: URL scheme must be pkg at line 2 column 7"},
      {with(kPackage, {{"purl", "[x]"}}), "purl: invalid type: sequence, expected A PURL string at line 2 column 7"},
      {with(kPackage, {{"source_code_origins", "[VCS, 2, VCS]"}}), "<ok>"},
      {with(kPackage, {{"source_code_origins", "[GIT]"}}),
       "source_code_origins: invalid SourceCodeOrigin value: GIT at line 11 column 22"},
      {with(kPackage, {{"labels", "~"}}), "labels: invalid type: unit value, expected a map at line 11 column 9"},
      {"~", "invalid type: unit value, expected struct Package"},
      {"[]", "invalid type: sequence, expected struct Package"},
  });

  auto minimal = value_of<Package>(with(kPackage, {}));
  EXPECT_FALSE(minimal.cpe);
  EXPECT_TRUE(minimal.authors.empty());
  EXPECT_FALSE(minimal.is_metadata_only);
  EXPECT_FALSE(minimal.is_modified);
  EXPECT_FALSE(minimal.source_code_origins);
  EXPECT_TRUE(minimal.labels.empty());

  auto p = value_of<Package>(with(kPackage, {{"purl", "pkg:MAVEN/org.example/lib@1.0?b=2&A=1"},
                                             {"cpe", "~"},
                                             {"concluded_license", ""},
                                             {"description", "~"},
                                             {"declared_licenses", "[MIT, MIT, 0x10]"},
                                             {"authors", ""},
                                             {"source_code_origins", "[ARTIFACT, 1, ARTIFACT]"},
                                             {"labels", "{k: a, k: b, n: 1}"}}));
  EXPECT_FALSE(p.cpe);
  EXPECT_FALSE(p.concluded_license);
  EXPECT_EQ(p.description, "~");
  EXPECT_EQ(p.declared_licenses.size(), 2u);
  EXPECT_EQ(p.declared_licenses[1], "0x10");
  ASSERT_TRUE(p.source_code_origins);
  EXPECT_EQ(p.source_code_origins->size(), 3u);
  EXPECT_EQ(*p.labels.find("k"), "b");
  EXPECT_EQ(json_of(p.purl), "\"pkg:maven/org.example/lib@1.0?a=1&b=2\"");
}

TEST(Package, JsonText) {
  auto p = value_of<Package>(with(kPackage, {{"authors", "[Jane]"}, {"labels", "{team: core}"}}));
  EXPECT_EQ(json_of(p), R"({
  "id": "Maven:org.example:lib:1.0",
  "purl": "pkg:maven/org.example/lib@1.0",
  "cpe": null,
  "authors": [
    "Jane"
  ],
  "declared_licenses": [
    "Apache-2.0"
  ],
  "declared_licenses_processed": {
    "spdx_expression": "Apache-2.0",
    "mapped": {},
    "unmapped": []
  },
  "concluded_license": null,
  "description": "A library",
  "homepage_url": "https://example.org",
  "binary_artifact": {
    "url": "https://example.org/lib.jar",
    "hash": null
  },
  "source_artifact": {
    "url": "",
    "hash": null
  },
  "vcs": {
    "type": "Git",
    "url": "https://example.org/lib.git",
    "revision": "v1",
    "path": ""
  },
  "vcs_processed": {
    "type": "",
    "url": "",
    "revision": "",
    "path": ""
  },
  "is_metadata_only": false,
  "is_modified": false,
  "source_code_origins": null,
  "labels": {
    "team": "core"
  }
})");
}

// A sequence of packages in flow style, one per line.
std::string package_line(const std::string& id, const std::string& purl, const std::string& extra = "") {
  return "- {id: '" + id + "', purl: '" + purl +
         "', declared_licenses: [], declared_licenses_processed: {}, description: '', homepage_url: '', "
         "binary_artifact: {}, source_artifact: {}, vcs: {revision: ''}, vcs_processed: {revision: ''}" +
         extra + "}\n";
}

TEST(Package, SetKeepsTheFirstOfEachId) {
  using Packages = models::OrderedSet<Package>;
  auto set = value_of<Packages>(package_line("NPM::a:1", "pkg:npm/a@1") + package_line("NPM::a:1", "pkg:npm/b@1") +
                                package_line("NPM::A:1", "pkg:npm/A@1"));
  ASSERT_EQ(set.size(), 2u);
  EXPECT_EQ(set[0].purl.name(), "a");
  EXPECT_EQ(set[1].purl.name(), "A");
  // The dropped element is still read whole; an error in it fails, and the
  // index counts the duplicates.
  EXPECT_EQ(read_error<Packages>(package_line("NPM::a:1", "pkg:npm/a@1") + package_line("NPM::a:1", "pkg:deb/a@1")),
            ".[1].purl: Unsupported package type at line 2 column 26");
  EXPECT_EQ(read_error<Packages>(package_line("NPM::a:1", "pkg:npm/a@1") + package_line("NPM::a:1", "pkg:npm/a@1") +
                                 package_line("NPM::b:1", "pkg:npm/b@1", ", colour: red")),
            ".[2]: unknown field `colour`, expected one of `id`, `purl`, `cpe`, `authors`, `declared_licenses`, "
            "`declared_licenses_processed`, `concluded_license`, `description`, `homepage_url`, `binary_artifact`, "
            "`source_artifact`, `vcs`, `vcs_processed`, `is_metadata_only`, `is_modified`, `source_code_origins`, "
            "`labels` at line 3 column 226");
  // An empty element reads as an empty mapping, positioned where its value
  // would stand.
  EXPECT_EQ(read_error<Packages>("\n- \n"), ".[0]: missing field `id` at line 2 column 2");
  EXPECT_TRUE(value_of<Packages>("").empty());
}

TEST(Project, PresenceAndValues) {
  const std::string keys =
      "`id`, `cpe`, `definition_file_path`, `authors`, `declared_licenses`, `declared_licenses_processed`, `vcs`, "
      "`vcs_processed`, `description`, `homepage_url`, `scopes`, `scope_names`";
  expect_reads<Project>({
      {with(kProject, {}), "<ok>"},
      {"", "missing field `id`"},
      {"id: a:b:c:d\n", "missing field `definition_file_path`"},
      {with(kProject, {{"vcs", "-"}, {"homepage_url", "-"}}), "missing field `vcs`"},
      {with(kProject, {{"homepage_url", "-"}}), "missing field `homepage_url`"},
      {with(kProject, {{"scopeNames", "[a]"}}),
       "unknown field `scopeNames`, expected one of " + keys + " at line 8 column 1"},
      {with(kProject, {{"scopes", "~"}}), "scopes: invalid type: unit value, expected a sequence at line 8 column 9"},
      {with(kProject, {{"scopes", "[{name: a}, {name: a, dependencies: [{id: x}]}]"}}),
       "scopes[1].dependencies[0]: missing field `linkage` at line 8 column 46"},
      {with(kProject, {{"scope_names", "{}"}}),
       "scope_names: invalid type: map, expected a sequence at line 8 column 14"},
  });

  auto minimal = value_of<Project>(with(kProject, {}));
  EXPECT_EQ(minimal.description, "");
  EXPECT_TRUE(minimal.scopes.empty());
  EXPECT_FALSE(minimal.scope_names);
  EXPECT_EQ(json_of(minimal), R"({
  "id": "Maven:org.example:app:1.0",
  "cpe": null,
  "definition_file_path": "pom.xml",
  "authors": [],
  "declared_licenses": [],
  "declared_licenses_processed": {
    "spdx_expression": null,
    "mapped": {},
    "unmapped": []
  },
  "vcs": {
    "type": "",
    "url": "",
    "revision": "r",
    "path": ""
  },
  "vcs_processed": {
    "type": "",
    "url": "",
    "revision": "r",
    "path": ""
  },
  "description": "",
  "homepage_url": "",
  "scopes": [],
  "scope_names": null
})");

  for (const char* none : {"", "~"})
    EXPECT_FALSE(value_of<Project>(with(kProject, {{"scope_names", none}})).scope_names);
  auto empty = value_of<Project>(with(kProject, {{"scope_names", "[]"}})).scope_names;
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(value_of<Project>(with(kProject, {{"scope_names", "[compile, compile, test]"}})).scope_names->size(), 2u);
  EXPECT_EQ(value_of<Project>(with(kProject, {{"description", "~"}})).description, "~");

  auto scopes = value_of<Project>(with(kProject, {{"scopes",
                                                   "[{name: test, dependencies: [{id: a, linkage: 1}]}, "
                                                   "{name: test, dependencies: [{id: b, linkage: 1}]}, "
                                                   "{name: compile}]"}}))
                    .scopes;
  ASSERT_EQ(scopes.size(), 2u);
  EXPECT_EQ(scopes[0].dependencies[0].id, "a");
  EXPECT_EQ(scopes[1].name, "compile");
}

TEST(Project, SetKeepsTheFirstOfEachId) {
  using Projects = models::OrderedSet<Project>;
  std::string a =
      "- {id: 'Maven:g:a:1', definition_file_path: a/pom.xml, declared_licenses: [], "
      "declared_licenses_processed: {}, vcs: {revision: r}, vcs_processed: {revision: r}, homepage_url: ''}\n";
  std::string a2 =
      "- {id: 'Maven:g:a:1', definition_file_path: b/pom.xml, declared_licenses: [], "
      "declared_licenses_processed: {}, vcs: {revision: r}, vcs_processed: {revision: r}, homepage_url: ''}\n";
  auto set = value_of<Projects>(a + a2);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].definition_file_path, "a/pom.xml");
  EXPECT_EQ(read_error<Projects>(a + "- {id: 'Maven:g:a:1'}\n"),
            ".[1]: missing field `definition_file_path` at line 2 column 3");
  EXPECT_EQ(read_error<Projects>("- ~\n"),
            ".[0]: invalid type: unit value, expected struct Project at line 1 column 3");
}

TEST(ScopesAndReferences, Reading) {
  expect_reads<Scope>({
      {"name:\n", "<ok>"},
      {"", "missing field `name`"},
      {"dependencies: []\n", "missing field `name`"},
      {"name: s\nscope: x\n", "unknown field `scope`, expected `name` or `dependencies` at line 2 column 1"},
      {"name: s\ndependencies: ~\n", "dependencies: invalid type: unit value, expected a sequence at line 2 column 15"},
      {"name: s\ndependencies: ''\n",
       "dependencies: invalid type: string \"\", expected a sequence at line 2 column 15"},
      {"name: s\ndependencies:\n  - {}\n", "dependencies[0]: missing field `id` at line 3 column 5"},
      {"name: s\ndependencies:\n  - id: x\n", "dependencies[0]: missing field `linkage` at line 3 column 5"},
      {"name: s\ndependencies:\n  - id: x\n    linkage:\n",
       "dependencies[0]: invalid PackageLinkage value: Null at line 3 column 5"},
      {"name: s\ndependencies:\n  - id: x\n    linkage: 5\n",
       "dependencies[0]: invalid PackageLinkage value: 5 at line 3 column 5"},
      {"name: s\ndependencies:\n  - id: x\n    linkage: 1\n    linkage: 1\n",
       "dependencies[0]: duplicate field `linkage` at line 3 column 5"},
      {"name: s\ndependencies:\n  - {id: x, linkage: 1, scope: y}\n",
       "dependencies[0]: unknown field `scope`, expected one of `id`, `linkage`, `dependencies`, `issues` at line 3 "
       "column 25"},
      {"name: s\ndependencies:\n  - {id: x, linkage: 1, issues: [{}]}\n",
       "dependencies[0].issues[0]: missing field `timestamp` at line 3 column 34"},
  });

  auto s = value_of<Scope>(
      "name: ~\n"
      "dependencies:\n"
      "  - {id: 42, linkage: 2, dependencies: [{id: 'a:b:c', linkage: PROJECT_STATIC}, {id: a, linkage: 1}]}\n"
      "  - {id: 42, linkage: 1, dependencies: [{id: lost, linkage: 1}]}\n"
      "  - {id: null, linkage: DYNAMIC, dependencies: [{id: a, linkage: 1}, {id: A, linkage: 1}, {id: a, linkage: "
      "2}]}\n");
  EXPECT_EQ(s.name, "~");
  ASSERT_EQ(s.dependencies.size(), 2u);
  const PackageReference& first = s.dependencies[0];
  EXPECT_EQ(first.id, "42");
  EXPECT_EQ(first.linkage, PackageLinkage::STATIC);
  ASSERT_EQ(first.dependencies.size(), 2u);
  EXPECT_EQ(first.dependencies[0].id, "a:b:c");
  const PackageReference& second = s.dependencies[1];
  EXPECT_EQ(second.id, "null");
  ASSERT_EQ(second.dependencies.size(), 2u);  // a and A; the later a is dropped
  EXPECT_EQ(second.dependencies[0].linkage, PackageLinkage::DYNAMIC);
  EXPECT_TRUE(value_of<Scope>("name: s\ndependencies:\n").dependencies.empty());

  EXPECT_EQ(
      json_of(value_of<Scope>("name: s\ndependencies: [{id: x, linkage: 3, dependencies: [{id: y, linkage: 1}]}]")),
      R"({
  "name": "s",
  "dependencies": [
    {
      "id": "x",
      "linkage": "PROJECT_DYNAMIC",
      "dependencies": [
        {
          "id": "y",
          "linkage": "DYNAMIC",
          "dependencies": [],
          "issues": []
        }
      ],
      "issues": []
    }
  ]
})");
}

// A reference tree `depth` references deep below a scope, in flow style on
// one line.
std::string scope_tree(int depth) {
  std::string text = "{name: s, dependencies: [";
  for (int i = 0; i < depth; ++i)
    text += "{id: r" + std::to_string(i) + ", linkage: 1" + (i + 1 < depth ? ", dependencies: [" : "");
  for (int i = 0; i < depth; ++i) text += i == 0 ? "}" : "]}";
  return text + "]}";
}

TEST(ScopesAndReferences, DeepAndCyclicTrees) {
  // The scope and its list take two levels, each reference two more (its
  // mapping and its list), the innermost one: 2 + 2 * 62 + 1 = 127 levels.
  EXPECT_EQ(read_error<Scope>(scope_tree(63)), "<ok>");
  std::string deeper = scope_tree(64);
  std::size_t last = deeper.find("{id: r63");
  EXPECT_EQ(read_error<Scope>(deeper), "recursion limit exceeded at line 1 column " + std::to_string(last + 1));
  // A reference that holds itself through an alias never ends: the budget
  // stops it.
  EXPECT_EQ(read_error<Scope>("name: s\ndependencies: [&a {id: x, linkage: 1, dependencies: [*a]}]"),
            "recursion limit exceeded at line 2 column 16");
  // Aliases that would expand a small text into a huge tree.
  std::string laughs = "- &a0 {id: x, linkage: 1}\n";
  for (int i = 1; i < 12; ++i) {
    laughs += "- &a" + std::to_string(i) + " {id: x, linkage: 1, dependencies: [";
    for (int j = 0; j < 10; ++j) laughs += (j ? ", *a" : "*a") + std::to_string(i - 1);
    laughs += "]}\n";
  }
  EXPECT_EQ(read_error<std::vector<PackageReference>>(laughs), "repetition limit exceeded");
}

TEST(DependencyGraph, Reading) {
  expect_reads<DependencyGraph>({
      {"", "<ok>"},
      {"{}", "<ok>"},
      {"nodes: [{}, {pkg: 3}, {pkg: ~, fragment: 2, linkage: 4}]", "<ok>"},
      {"extra: 1", "unknown field `extra`, expected one of `packages`, `scope_roots`, `scopes`, `nodes`, `edges`"},
      {"packages: ['a:b:c']",
       "packages: Field 'identifier' is invalid: must be in the format 'type:namespace:name:version' at line 1 "
       "column 11"},
      {"nodes: [{fragment: ~}]", "nodes[0].fragment: invalid type: unit value, expected i64 at line 1 column 20"},
      {"nodes: [{linkage: }]", "nodes[0]: invalid PackageLinkage value: Null at line 1 column 9"},
      {"nodes: [{pkg: 1, colour: red}]",
       "nodes[0]: unknown field `colour`, expected one of `pkg`, `fragment`, `linkage`, `issues` at line 1 column 18"},
      {"nodes: [{pkg: 9223372036854775808}]",
       "nodes[0].pkg: invalid type: integer `9223372036854775808`, expected i64 at line 1 column 15"},
      {"edges: [{from: 0}]", "edges[0]: missing field `to` at line 1 column 9"},
      {"edges: [~]", "edges[0]: invalid type: unit value, expected struct DependencyGraphEdge at line 1 column 9"},
      {"edges:\n- \n", "edges[0]: missing field `from` at line 2 column 2"},
      {"edges: [{from: 0, to: 1, to: 2}]", "edges[0]: duplicate field `to` at line 1 column 9"},
      {"edges: [{from: 0, to: 1, via: 2}]",
       "edges[0]: unknown field `via`, expected `from` or `to` at line 1 column 26"},
      {"scope_roots: [{pkg: 0}]", "scope_roots[0]: missing field `issues` at line 1 column 15"},
      {"scope_roots: [{issues: []}]", "scope_roots[0]: missing field `pkg` at line 1 column 15"},
      {"scope_roots: [{pkg: 0, issues: [], kind: x}]",
       "scope_roots[0]: unknown field `kind`, expected one of `pkg`, `fragment`, `dependencies`, `linkage`, `issues` "
       "at line 1 column 36"},
      {"scope_roots: [{pkg: 0, issues: [], dependencies: [{pkg: 1}]}]",
       "scope_roots[0].dependencies[0]: missing field `issues` at line 1 column 51"},
      {"scopes: {compile: [{root: 2, extra: [x, {y: z}]}]}", "<ok>"},
      {"scopes: {compile: [{root: 2, root: 3}]}", "scopes.compile[0]: duplicate field `root` at line 1 column 20"},
      {"scopes: {compile: [{fragment: 1}]}", "scopes.compile[0]: missing field `root` at line 1 column 20"},
      {"scopes: {compile: ~}", "scopes.compile: invalid type: unit value, expected a sequence at line 1 column 19"},
      {"scopes: []", "scopes: invalid type: sequence, expected a map at line 1 column 9"},
  });

  auto g = value_of<DependencyGraph>(
      "packages: ['NPM::a:1', 'NPM::a:1']\n"
      "scope_roots:\n"
      "  - {pkg: 0, issues: [], dependencies: [{pkg: 1, issues: []}]}\n"
      "  - {pkg: 0, fragment: 0, issues: [], linkage: STATIC}\n"
      "  - {pkg: 0, fragment: 1, issues: []}\n"
      "scopes: {compile: [{root: 1}], compile: [{root: 2, extra: x}], test: }\n"
      "nodes: [{}, {pkg: 1}, {pkg: 1}]\n"
      "edges: [{from: 0, to: 1}, {from: 0, to: 1}, {from: 1, to: 0}, {from: -5, to: 99999}]\n");
  EXPECT_EQ(g.packages.size(), 2u);
  ASSERT_EQ(g.scope_roots.size(), 2u);
  EXPECT_EQ(g.scope_roots[0].dependencies.size(), 1u);
  EXPECT_EQ(g.scope_roots[0].linkage, PackageLinkage::DYNAMIC);
  EXPECT_EQ(g.scope_roots[1].fragment, 1);
  ASSERT_EQ(g.scopes.size(), 2u);
  const auto* compile = g.scopes.find("compile");
  ASSERT_NE(compile, nullptr);
  ASSERT_EQ(compile->size(), 1u);
  EXPECT_EQ((*compile)[0].root, 2);
  EXPECT_EQ((*compile)[0].fragment, 0);
  EXPECT_TRUE(g.scopes.find("test")->empty());
  ASSERT_EQ(g.nodes.size(), 3u);
  EXPECT_FALSE(g.nodes[0].pkg);
  EXPECT_EQ(g.nodes[0].linkage, PackageLinkage::DYNAMIC);
  EXPECT_EQ(*g.nodes[1].pkg, 1);
  ASSERT_EQ(g.edges.size(), 3u);
  EXPECT_EQ(g.edges[2].from, -5);
  EXPECT_EQ(g.edges[2].to, 99999);

  EXPECT_EQ(json_of(value_of<DependencyGraph>("")), R"({
  "packages": [],
  "scope_roots": [],
  "scopes": {},
  "nodes": [],
  "edges": []
})");
  EXPECT_EQ(json_of(value_of<DependencyGraph>("packages: ['NPM::a:1']\n"
                                              "scope_roots: [{pkg: 0, issues: [], linkage: 2}]\n"
                                              "scopes: {dependencies: [{root: 0}]}\n"
                                              "nodes: [{}, {pkg: 0, fragment: 1}]\n"
                                              "edges: [{from: 1, to: 0}]\n")),
            R"({
  "packages": [
    "NPM::a:1"
  ],
  "scope_roots": [
    {
      "pkg": 0,
      "fragment": 0,
      "dependencies": [],
      "linkage": "STATIC",
      "issues": []
    }
  ],
  "scopes": {
    "dependencies": [
      {
        "root": 0,
        "fragment": 0
      }
    ]
  },
  "nodes": [
    {
      "pkg": null,
      "fragment": 0,
      "linkage": "DYNAMIC",
      "issues": []
    },
    {
      "pkg": 0,
      "fragment": 1,
      "linkage": "DYNAMIC",
      "issues": []
    }
  ],
  "edges": [
    {
      "from": 1,
      "to": 0
    }
  ]
})");
}

TEST(DependencyGraph, DeepScopeRoots) {
  // The graph and scope_roots take two levels, each reference two more.
  auto tree = [](int depth) {
    std::string text = "{scope_roots: [";
    for (int i = 0; i < depth; ++i)
      text += "{pkg: " + std::to_string(i) + ", issues: []" + (i + 1 < depth ? ", dependencies: [" : "");
    for (int i = 0; i < depth; ++i) text += i == 0 ? "}" : "]}";
    return text + "]}";
  };
  EXPECT_EQ(read_error<DependencyGraph>(tree(63)), "<ok>");
  EXPECT_EQ(read_error<DependencyGraph>(tree(64)).rfind("recursion limit exceeded at line 1 column ", 0), 0u);
  EXPECT_EQ(read_error<DependencyGraph>("\nscope_roots: [&r {pkg: 0, issues: [], dependencies: [*r]}]"),
            "recursion limit exceeded at line 2 column 15");
}

TEST(AnalyzerResult, Reading) {
  expect_reads<AnalyzerResult>({
      {"", "missing field `projects`"},
      {"{}", "missing field `projects`"},
      {"projects: []", "missing field `packages`"},
      {"projects: []\npackages: []", "<ok>"},
      {"projects:\npackages:\n", "<ok>"},
      {"projects: []\npackages: []\nproject: []",
       "unknown field `project`, expected one of `projects`, `packages`, `issues`, `dependency_graphs` at line 3 "
       "column 1"},
      {"projects: []\nprojects: []", "duplicate field `projects`"},
      {"projects: ~\npackages: []", "projects: invalid type: unit value, expected a sequence at line 1 column 11"},
      {"projects: []\npackages: []\nissues: {'Maven:org.example:foo': []}",
       "issues: Field 'identifier' is invalid: must be in the format 'type:namespace:name:version' at line 3 column "
       "9"},
      {"projects: []\npackages: []\nissues: {'a:b:c:d': [{source: s}]}",
       "issues.a:b:c:d[0]: missing field `timestamp` at line 3 column 22"},
      {"projects: []\npackages: []\ndependency_graphs: {npm: ~}",
       "dependency_graphs.npm: invalid type: unit value, expected struct DependencyGraph at line 3 column 26"},
      {"~", "invalid type: unit value, expected struct AnalyzerResult"},
  });

  auto r = value_of<AnalyzerResult>(
      "projects: []\npackages: []\n"
      "issues:\n"
      "  'Maven:org.example:foo:1': [{timestamp: t, source: s, message: first, severity: ERROR}]\n"
      "  'Maven:org.example:foo:1': [{timestamp: t, source: s, message: later, severity: ERROR}]\n"
      "dependency_graphs: {npm: , npm: {packages: ['NPM::a:1']}, maven: {}}\n");
  ASSERT_EQ(r.issues.size(), 1u);
  EXPECT_EQ(r.issues.begin()->first.name(), "foo");
  EXPECT_EQ(r.issues.begin()->second[0].message, "later");
  ASSERT_EQ(r.dependency_graphs.size(), 2u);
  EXPECT_EQ(r.dependency_graphs.find("npm")->packages.size(), 1u);

  EXPECT_EQ(json_of(value_of<AnalyzerResult>("projects:\npackages:\n")), R"({
  "projects": [],
  "packages": [],
  "issues": {},
  "dependency_graphs": {}
})");
}

TEST(AnalyzerConfiguration, DefaultsAndValues) {
  auto defaults = value_of<AnalyzerConfiguration>("");
  EXPECT_FALSE(defaults.allow_dynamic_versions);
  EXPECT_EQ(defaults.enabled_package_managers, default_enabled_package_managers());
  ASSERT_EQ(defaults.enabled_package_managers.size(), 26u);
  EXPECT_EQ(defaults.enabled_package_managers.front(), "Bazel");
  EXPECT_EQ(defaults.enabled_package_managers[9], "GradleInspector");
  EXPECT_EQ(defaults.enabled_package_managers.back(), "Yarn2");
  EXPECT_FALSE(defaults.disabled_package_managers);
  EXPECT_FALSE(defaults.package_managers);
  EXPECT_FALSE(defaults.skip_excluded);

  // A present list replaces the default, however short.
  for (const char* empty : {"enabled_package_managers:", "enabled_package_managers: []"})
    EXPECT_TRUE(value_of<AnalyzerConfiguration>(empty).enabled_package_managers.empty()) << empty;
  auto some =
      value_of<AnalyzerConfiguration>("enabled_package_managers: [NPM, 123, NPM]\ndisabled_package_managers: []");
  EXPECT_EQ(some.enabled_package_managers, (std::vector<Text>{"NPM", "123", "NPM"}));
  ASSERT_TRUE(some.disabled_package_managers);
  EXPECT_TRUE(some.disabled_package_managers->empty());
  for (const char* none : {"disabled_package_managers:", "disabled_package_managers: ~", "package_managers: null"}) {
    auto c = value_of<AnalyzerConfiguration>(none);
    EXPECT_FALSE(c.disabled_package_managers) << none;
    EXPECT_FALSE(c.package_managers) << none;
  }
  auto managers = value_of<AnalyzerConfiguration>(
      "package_managers:\n  NPM:\n  Gradle: {options: {a: 1}}\n  Gradle: {options: {legacyPeerDeps: true, depth: "
      "3}}\n");
  ASSERT_TRUE(managers.package_managers);
  ASSERT_EQ(managers.package_managers->size(), 2u);
  const auto* npm = managers.package_managers->find("NPM");
  EXPECT_FALSE(npm->must_run_after);
  EXPECT_FALSE(npm->options);
  const auto* gradle = managers.package_managers->find("Gradle");
  EXPECT_EQ(gradle->options->size(), 2u);
  EXPECT_EQ(*gradle->options->find("depth"), "3");

  expect_reads<AnalyzerConfiguration>({
      {"enabled_package_managers: null",
       "enabled_package_managers: invalid type: unit value, expected a sequence at line 1 column 27"},
      {"allow_dynamic_versions: false\nallow_dynamic_versions: false", "duplicate field `allow_dynamic_versions`"},
      {"skip_excluded: yes", "skip_excluded: invalid type: string \"yes\", expected a boolean at line 1 column 16"},
      {"package_managers: []", "package_managers: invalid type: sequence, expected a map at line 1 column 19"},
      {"package_managers: {NPM: {options: {x: null}}}",
       "package_managers.NPM: option 'x' is not a scalar at line 1 column 25"},
      // Of several options that are not scalars, the first written.
      {"package_managers: {NPM: {options: {a: 1, y: [1], x: {}, y: [2]}}}",
       "package_managers.NPM: option 'y' is not a scalar at line 1 column 25"},
      {"package_managers: {NPM: {option: {}}}",
       "package_managers.NPM: unknown field `option`, expected `must_run_after` or `options` at line 1 column 26"},
      {"skipExcluded: true",
       "unknown field `skipExcluded`, expected one of `allow_dynamic_versions`, `enabled_package_managers`, "
       "`disabled_package_managers`, `package_managers`, `skip_excluded`"},
      {"~", "invalid type: unit value, expected struct AnalyzerConfiguration"},
  });

  EXPECT_EQ(json_of(value_of<AnalyzerConfiguration>("enabled_package_managers: [NPM]\n"
                                                    "package_managers: {NPM: {must_run_after: [Yarn]}}\n")),
            R"({
  "allow_dynamic_versions": false,
  "enabled_package_managers": [
    "NPM"
  ],
  "disabled_package_managers": null,
  "package_managers": {
    "NPM": {
      "must_run_after": [
        "Yarn"
      ],
      "options": null
    }
  },
  "skip_excluded": false
})");
}

// The analyzer run as the RIR result holds it: optional, under a key.
struct Holder {
  std::optional<AnalyzerRun> analyzer;
  static constexpr std::string_view kName = "Holder";
  static constexpr models::UnknownKeyPolicy kUnknownKeys = models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{models::Field<&Holder::analyzer>{"analyzer", models::Optional}};
  }
};

const std::string kHeader =
    "  start_time: '2024-01-01T00:00:00Z'\n"
    "  end_time: 2024-01-01T00:01:00Z\n"
    "  environment: {rir_version: '1.0', build_jdk: '17.0.9', java_version: '17', os: Linux, processors: 8, "
    "max_memory: 8589934592}\n";

TEST(AnalyzerRun, ReadingInProtocolOrder) {
  const std::string at_run = " at line 2 column 3";
  expect_reads<Holder>({
      {"analyzer:\n" + kHeader + "  config:\n", "<ok>"},
      {"analyzer:\n  config:\n" + kHeader + "  result:\n  foo: [1, {a: b}]\n  starttime: x\n", "<ok>"},
      {"analyzer:\n  comment: x\n  end_time: e\n", "analyzer: missing field `config`" + at_run},
      {"analyzer:\n  config: {}\n  end_time: e\n", "analyzer: missing field `start_time`" + at_run},
      {"analyzer:\n  config: {}\n  start_time: s\n", "analyzer: missing field `end_time`" + at_run},
      {"analyzer:\n  start_time: s\n  end_time: e\n  config: {}\n", "analyzer: missing field `environment`" + at_run},
      {"analyzer:\n  config: {}\n" + kHeader + "  start_time: again\n",
       "analyzer: duplicate field `start_time`" + at_run},
      // A repeated own key fails at once, before the header is looked at.
      {"analyzer:\n  config: {}\n  config: [\n", "analyzer: duplicate field `config`" + at_run},
      {"analyzer:\n  result: ~\n  result: ~\n", "analyzer: duplicate field `result`" + at_run},
      {"analyzer:\n  start_time: 2024\n  end_time: e\n  config: {}\n",
       "analyzer: invalid type: integer `2024`, expected a string" + at_run},
      {"analyzer:\n  start_time: 2024\n  config: {}\n  config: {}\n", "analyzer: duplicate field `config`" + at_run},
      // Errors inside own values come in text order, with their own path.
      {"analyzer:\n  start_time: 2024\n  config: {skip_excluded: 1}\n",
       "analyzer.config.skip_excluded: invalid type: integer `1`, expected a boolean at line 3 column 27"},
      {"analyzer:\n  config: {}\n  result: {}\n", "analyzer.result: missing field `projects` at line 3 column 11"},
      {"analyzer:\n  config: {}\n  result: []\n",
       "analyzer.result: invalid type: sequence, expected struct AnalyzerResult at line 3 column 11"},
      {"analyzer:\n  config: {}\n  comment: !local x\n",
       "analyzer.comment: untagged and internally tagged enums do not support enum input at line 3 column 12"},
      {"analyzer: []\n", "analyzer: invalid type: sequence, expected struct AnalyzerRun at line 1 column 11"},
      {"analyzer: ''\n", "analyzer: invalid type: string \"\", expected struct AnalyzerRun at line 1 column 11"},
      {"analyzer: {}\n", "analyzer: missing field `config` at line 1 column 11"},
      {"analyzer: !x\n", "analyzer: missing field `config` at line 1 column 11"},
  });
  for (const char* none : {"analyzer:", "analyzer: ~", "analyzer: null", "analyzer: NULL", ""})
    EXPECT_FALSE(value_of<Holder>(none).analyzer) << none;
  EXPECT_EQ(read_error<AnalyzerRun>("~"), "invalid type: unit value, expected struct AnalyzerRun");

  auto h = value_of<Holder>("analyzer:\n  config:\n  result:\n" + kHeader);
  ASSERT_TRUE(h.analyzer);
  EXPECT_FALSE(h.analyzer->result);
  EXPECT_EQ(h.analyzer->header.end_time, "2024-01-01T00:01:00Z");
  EXPECT_EQ(h.analyzer->config.enabled_package_managers.size(), 26u);
  for (const char* none : {"  result: null\n", "  result: ~\n"})
    EXPECT_FALSE(value_of<Holder>("analyzer:\n  config: {}\n" + std::string(none) + kHeader).analyzer->result);
}

}  // namespace
}  // namespace zavlek
