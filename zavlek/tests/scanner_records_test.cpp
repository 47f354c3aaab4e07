// Scanner records: provenances, provenance resolution results, file lists,
// scan results and findings, with the identities of their sets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "models/rir/file_list.h"
#include "models/rir/provenance.h"
#include "models/rir/provenance_resolution_result.h"
#include "models/rir/scan_result.h"
#include "tests/scanner_test_util.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::Field;
using models::OrderedSet;
using models::Required;
using models::UnknownKeyPolicy;
using namespace models::rir;
using testing::compact_json_of;
using testing::json_of;
using testing::One;
using testing::read_error;
using testing::Row;
using testing::value_of;

const std::string kNoVariant = "data did not match any variant of untagged enum Provenance";
const std::string kVcs = "vcs_info: {type: Git, url: 'https://host/r.git', revision: main, path: sub}";
const std::string kArtifact = "source_artifact: {url: 'https://host/a.zip', hash: {value: '12', algorithm: SHA-1}}";
const std::string kRepoJson =
    "{\"vcs_info\": {\"type\": \"Git\",\"url\": \"https://host/r.git\",\"revision\": \"main\",\"path\": \"sub\"},"
    "\"resolved_revision\": \"abc\"}";
const std::string kArtifactJson =
    "{\"source_artifact\": {\"url\": \"https://host/a.zip\",\"hash\": {\"value\": \"12\",\"algorithm\": \"SHA1\"}}}";

// A provenance read as the field `v` of a mapping that starts on line 2.
std::string provenance_outcome(const std::string& value) {
  std::string text = "\nv: " + value + "\n";
  std::string error = read_error<One<Provenance>>(text);
  if (error != "<ok>") return error;
  return compact_json_of(value_of<One<Provenance>>(text).v);
}

TEST(Provenance, FormsTriedInOrder) {
  const std::string no_variant = kNoVariant + " at line 2 column 1";
  for (const Row& row : std::vector<Row>{
           // Null is the unknown form; nothing else is.
           {"", "null"},
           {"~", "null"},
           {"null", "null"},
           {"NULL", "null"},
           {"{}", no_variant},
           {"[]", no_variant},
           {"abc", no_variant},
           {"5", no_variant},
           {"true", no_variant},
           {"''", no_variant},
           // The repository form wins when it fits, whatever else is there.
           {"{" + kVcs + ", resolved_revision: abc}", kRepoJson},
           {"{" + kVcs + ", resolved_revision: abc, " + kArtifact + "}", kRepoJson},
           // Otherwise the artifact form, ignoring the broken repository parts.
           {"{" + kVcs + ", " + kArtifact + "}", kArtifactJson},
           {"{" + kVcs + ", resolved_revision: abc, resolved_revision: abc, " + kArtifact + "}", kArtifactJson},
           {"{" + kVcs + ", resolved_revision: 1234567, " + kArtifact + "}", kArtifactJson},
           {"{vcs_info: {url: u}, resolved_revision: abc, " + kArtifact + "}", kArtifactJson},
           // The revision must be a YAML string.
           {"{" + kVcs + ", resolved_revision: 1234567}", no_variant},
           {"{" + kVcs + ", resolved_revision: '1234567'}",
            "{\"vcs_info\": {\"type\": \"Git\",\"url\": \"https://host/r.git\",\"revision\": \"main\",\"path\": "
            "\"sub\"},\"resolved_revision\": \"1234567\"}"},
           {"{" + kVcs + ", resolved_revision: true}", no_variant},
           {"{" + kVcs + ", resolved_revision: 1.5}", no_variant},
           {"{" + kVcs + ", resolved_revision: ~}", no_variant},
           {"{" + kVcs + "}", no_variant},
           {"{resolved_revision: abc}", no_variant},
           // So must every VCS text.
           {"{vcs_info: {type: ~, revision: r}, resolved_revision: abc}", no_variant},
           {"{vcs_info: {url: 5, revision: r}, resolved_revision: abc}", no_variant},
           {"{vcs_info: {revision: r}, resolved_revision: abc}",
            "{\"vcs_info\": {\"type\": \"\",\"url\": \"\",\"revision\": \"r\",\"path\": \"\"},"
            "\"resolved_revision\": \"abc\"}"},
           // Extra string keys are ignored in both forms, whatever they hold.
           {"{" + kVcs + ", resolved_revision: abc, comment: [1, {a: ~}], 7: x}", kRepoJson},
           {"{" + kArtifact + ", size: !!str 5}", kArtifactJson},
           // Keys of other kinds fail both forms.
           {"{" + kVcs + ", resolved_revision: abc, true: x}", no_variant},
           {"{" + kVcs + ", resolved_revision: abc, ~: x}", no_variant},
           {"{" + kVcs + ", resolved_revision: abc, -1: x}", no_variant},
           {"{" + kArtifact + ", 1.5: x}", no_variant},
           // Integer keys select fields by position; sequences fill them in order.
           {"{0: {type: Git, url: 'https://host/r.git', revision: main, path: sub}, 1: abc}", kRepoJson},
           {"[{type: Git, url: 'https://host/r.git', revision: main, path: sub}, abc]", kRepoJson},
           {"[[Git, 'https://host/r.git', main, sub], abc]", kRepoJson},
           {"[{url: 'https://host/a.zip', hash: ['12', SHA-1]}]", kArtifactJson},
           {"[{url: u}, abc, x]", no_variant},
           {"[{revision: r}]", "{\"source_artifact\": {\"url\": \"\",\"hash\": null}}"},
           {"{0: {url: u, hash: ~}}", "{\"source_artifact\": {\"url\": \"u\",\"hash\": null}}"},
           {"{source_artifact: {url: 5}}", no_variant},
           {"{source_artifact: ~}", no_variant},
           // Buffering errors keep the position and path of their own node.
           {"{vcs_info: !x {}}",
            "v.vcs_info: untagged and internally tagged enums do not support enum input at line "
            "2 column 15"},
           {"!x ~", "v: untagged and internally tagged enums do not support enum input at line 2 column 4"},
           {"[a, 18446744073709551616]",
            "v[1]: invalid type: integer `18446744073709551616` as u128, expected any value at line 2 column 8"},
       }) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(provenance_outcome(row.text), row.expected);
  }
}

TEST(Provenance, AliasesAndNestingLimit) {
  auto p = value_of<One<Provenance>>("v: {comment: &a {url: u}, source_artifact: *a}\n").v;
  ASSERT_EQ(p.form.index(), Provenance::kArtifact);
  EXPECT_EQ(std::get<ArtifactProvenance>(p.form).source_artifact.url, "u");
  std::string deep = "v: " + std::string(130, '[') + std::string(130, ']') + "\n";
  EXPECT_EQ(read_error<One<Provenance>>(deep).rfind("recursion limit exceeded", 0), 0u)
      << read_error<One<Provenance>>(deep);
}

TEST(Provenance, Key) {
  auto key = [](const std::string& value) { return value_of<One<Provenance>>("v: " + value + "\n").v.key(); };
  EXPECT_EQ(key("{vcs_info: {url: u, revision: r}, resolved_revision: abc}"), (ProvenanceKey{0, "u", "abc"}));
  EXPECT_EQ(key("{source_artifact: {url: u}}"), (ProvenanceKey{1, "u", ""}));
  EXPECT_EQ(key("~"), (ProvenanceKey{2, "", ""}));
}

// Holders of the sets whose identities the tests check.
template <class T>
struct SetOf {
  OrderedSet<T> items;
  static constexpr std::string_view kName = "SetOf";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{Field<&SetOf::items>{"items", Required}}; }
};

template <class T>
std::vector<std::string> elements_of(const std::string& items) {
  std::vector<std::string> out;
  for (const T& item : value_of<SetOf<T>>("items:\n" + items).items) out.push_back(compact_json_of(item));
  return out;
}

TEST(ProvenanceResolutionResult, ReadingAndWriting) {
  auto r = value_of<ProvenanceResolutionResult>("id: 'Maven:org.x:lib:1.0'\n");
  EXPECT_EQ(compact_json_of(r),
            "{\"id\": \"Maven:org.x:lib:1.0\",\"package_provenance\": null,\"sub_repositories\": {},"
            "\"package_provenance_resolution_issue\": null,\"nested_provenance_resolution_issue\": null}");
  for (const char* absent : {"package_provenance:", "package_provenance: ~", "package_provenance: Null"})
    EXPECT_FALSE(value_of<ProvenanceResolutionResult>(std::string("id: a:b:c:d\n") + absent).package_provenance);
  auto full = value_of<ProvenanceResolutionResult>(
      "id: a:b:c:d\npackage_provenance: {" + kVcs +
      ", resolved_revision: abc}\nsub_repositories:\n  x: {revision: r1}\n  'y': {url: u, revision: r2}\n"
      "  x: {revision: r3}\npackage_provenance_resolution_issue: {timestamp: t, source: s, message: m, severity: "
      "ERROR}\nnested_provenance_resolution_issue:\n");
  EXPECT_EQ(compact_json_of(full),
            "{\"id\": \"a:b:c:d\",\"package_provenance\": " + kRepoJson +
                ",\"sub_repositories\": {\"x\": {\"type\": \"\",\"url\": \"\",\"revision\": \"r3\",\"path\": \"\"},"
                "\"y\": {\"type\": \"\",\"url\": \"u\",\"revision\": \"r2\",\"path\": \"\"}},"
                "\"package_provenance_resolution_issue\": {\"timestamp\": \"t\",\"source\": \"s\",\"message\": "
                "\"m\",\"severity\": \"ERROR\",\"affected_path\": null},\"nested_provenance_resolution_issue\": null}");
  for (const Row& row : std::vector<Row>{
           {"", "missing field `id`"},
           {"~", "invalid type: unit value, expected struct ProvenanceResolutionResult"},
           {"[]", "invalid type: sequence, expected struct ProvenanceResolutionResult"},
           {"\nid: a:b:c:d\npackage_provenance: {}\n", kNoVariant + " at line 2 column 1"},
           {"\nid: a:b:c\n",
            "Field 'identifier' is invalid: must be in the format 'type:namespace:name:version' at "
            "line 2 column 1"},
           {"\nid: a:b:c:d\nid: a:b:c:e\n", "duplicate field `id` at line 2 column 1"},
           {"\nid: a:b:c:d\npkg: x\n",
            "unknown field `pkg`, expected one of `id`, `package_provenance`, `sub_repositories`, "
            "`package_provenance_resolution_issue`, `nested_provenance_resolution_issue` at line 3 column 1"},
           {"\nid: a:b:c:d\nsub_repositories: {x: {}}\n",
            "sub_repositories.x: missing field `revision` at line 3 "
            "column 23"},
           {"\nid: a:b:c:d\nsub_repositories: ~\n",
            "sub_repositories: invalid type: unit value, expected a map at "
            "line 3 column 19"},
       }) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(read_error<ProvenanceResolutionResult>(row.text), row.expected);
  }
}

TEST(FileList, ReadingAndWriting) {
  EXPECT_EQ(compact_json_of(value_of<FileList>("provenance:\nfiles:\n")), "{\"provenance\": null,\"files\": []}");
  EXPECT_EQ(compact_json_of(value_of<FileList>("provenance: {" + kArtifact + "}\nfiles: [{path: 1234, sha1: true}]")),
            "{\"provenance\": " + kArtifactJson + ",\"files\": [{\"path\": \"1234\",\"sha1\": \"true\"}]}");
  for (const Row& row : std::vector<Row>{
           {"", "missing field `provenance`"},
           {"files: []", "missing field `provenance`"},
           {"provenance: ~", "missing field `files`"},
           {"~", "invalid type: unit value, expected struct FileList"},
           {"\nprovenance: ~\nfiles: ~\n", "files: invalid type: unit value, expected a sequence at line 3 column 8"},
           {"\nprovenance: ~\nfiles: {}\n", "files: invalid type: map, expected a sequence at line 3 column 8"},
           {"\nprovenance: ~\nfiles:\n- path: a\n  size: 5\n",
            "files[0]: unknown field `size`, expected `path` or `sha1` at line 5 column 3"},
           {"\nprovenance: ~\nfiles:\n- path: a\n", "files[0]: missing field `sha1` at line 4 column 3"},
           {"\nprovenance: ~\nfiles:\n-\n", "files[0]: missing field `path` at line 4 column 2"},
           {"\nprovenance: ~\nfiles:\n- ~\n",
            "files[0]: invalid type: unit value, expected struct FileListEntry at "
            "line 4 column 3"},
           {"\nfiles: []\nprovenance: 7\n", kNoVariant + " at line 2 column 1"},
           {"\nprovenance: ~\nprovenance: ~\n", "duplicate field `provenance` at line 2 column 1"},
           {"\nprovenance: ~\nfiles: []\nextra: 1\n",
            "unknown field `extra`, expected `provenance` or `files` at line 4 column 1"},
       }) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(read_error<FileList>(row.text), row.expected);
  }
}

// The identities that stay narrow: one element per key, the later dropped whole.
TEST(Identity, KeptNarrowIdentities) {
  // File lists: one per provenance key (form, URL, resolved revision).
  EXPECT_EQ(
      elements_of<FileList>(
          "- {provenance: {vcs_info: {url: u, revision: a}, resolved_revision: r1}, files: [{path: x, sha1: '1'}]}\n"
          "- {provenance: {vcs_info: {type: svn, url: u, revision: b, path: p}, resolved_revision: r1}, files: "
          "[{path: y, sha1: '2'}]}\n"
          "- {provenance: {vcs_info: {url: u, revision: a}, resolved_revision: r2}, files: []}\n"
          "- {provenance: {vcs_info: {url: v, revision: a}, resolved_revision: r1}, files: []}\n"
          "- {provenance: {source_artifact: {url: u}}, files: []}\n"
          "- {provenance: {source_artifact: {url: u, hash: {value: h, algorithm: MD5}}}, files: [{path: z, "
          "sha1: '3'}]}\n"
          "- {provenance: ~, files: []}\n"
          "- {provenance: , files: [{path: w, sha1: '4'}]}\n"),
      (std::vector<std::string>{
          "{\"provenance\": {\"vcs_info\": {\"type\": \"\",\"url\": \"u\",\"revision\": \"a\",\"path\": \"\"},"
          "\"resolved_revision\": \"r1\"},\"files\": [{\"path\": \"x\",\"sha1\": \"1\"}]}",
          "{\"provenance\": {\"vcs_info\": {\"type\": \"\",\"url\": \"u\",\"revision\": \"a\",\"path\": \"\"},"
          "\"resolved_revision\": \"r2\"},\"files\": []}",
          "{\"provenance\": {\"vcs_info\": {\"type\": \"\",\"url\": \"v\",\"revision\": \"a\",\"path\": \"\"},"
          "\"resolved_revision\": \"r1\"},\"files\": []}",
          "{\"provenance\": {\"source_artifact\": {\"url\": \"u\",\"hash\": null}},\"files\": []}",
          "{\"provenance\": null,\"files\": []}",
      }));
  // File list entries: one per path.
  EXPECT_EQ(elements_of<FileListEntry>("- {path: a, sha1: '1'}\n- {path: a, sha1: '2'}\n- {path: A, sha1: '3'}\n"),
            (std::vector<std::string>{"{\"path\": \"a\",\"sha1\": \"1\"}", "{\"path\": \"A\",\"sha1\": \"3\"}"}));
  // Provenance resolution results: one per identifier.
  auto results = value_of<SetOf<ProvenanceResolutionResult>>(
                     "items:\n- {id: 'a:b:c:d', package_provenance: {source_artifact: {url: u}}}\n"
                     "- {id: 'a:b:c:d', package_provenance: ~}\n- {id: 'a:b:c:e'}\n")
                     .items;
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].package_provenance);
  EXPECT_EQ(results[1].id.text(), "a:b:c:e");
  // Snippet findings: one per place; the later one's snippets are not merged in.
  const std::string snippet = "{score: 1, location: {path: l, start_line: 1, end_line: 2}, provenance: ~, purl: ";
  auto findings = value_of<SetOf<SnippetFinding>>(
                      "items:\n- {source_location: {path: s, start_line: 1, end_line: 9}, snippets: [" + snippet +
                      "p1, license: MIT}]}\n"
                      "- {source_location: {path: s, start_line: 1, end_line: 9}, snippets: [" +
                      snippet +
                      "p2, license: MIT}]}\n"
                      "- {source_location: {path: s, start_line: 2, end_line: 9}, snippets: []}\n"
                      "- {source_location: {path: s, start_line: 1, end_line: 8}, snippets: [" +
                      snippet + "p1, license: MIT}]}\n")
                      .items;
  ASSERT_EQ(findings.size(), 3u);
  ASSERT_EQ(findings[0].snippets.size(), 1u);
  EXPECT_EQ(findings[0].snippets[0].purl, "p1");
  EXPECT_EQ(findings[2].snippets[0].purl, "p1");
}

// The mended identities: a later element is dropped only when it equals an
// earlier one in every field.
TEST(Identity, FindingsKeepEveryDistinctElement) {
  const std::string l1 = "location: {path: a, start_line: 1, end_line: 2}";
  const std::string l2 = "location: {path: b, start_line: 1, end_line: 2}";
  EXPECT_EQ(elements_of<LicenseFinding>("- {license: MIT, " + l1 +
                                        "}\n"
                                        "- {license: MIT, " +
                                        l2 +
                                        "}\n"  // other file: kept
                                        "- {license: MIT, " +
                                        l1 +
                                        "}\n"  // equal: dropped
                                        "- {license: MIT, " +
                                        l1 +
                                        ", score: 0.5}\n"  // a score: kept
                                        "- {license: MIT, " +
                                        l1 +
                                        ", score: .5}\n"  // same value: dropped
                                        "- {license: MIT, " +
                                        l1 +
                                        ", score: .nan}\n"  // kept
                                        "- {license: MIT, " +
                                        l1 +
                                        ", score: .NaN}\n"  // NaN equals itself
                                        "- {license: mit, " +
                                        l1 + "}\n"),  // other case: kept
            (std::vector<std::string>{
                "{\"license\": \"MIT\",\"location\": {\"path\": \"a\",\"start_line\": 1,\"end_line\": 2},\"score\": "
                "null}",
                "{\"license\": \"MIT\",\"location\": {\"path\": \"b\",\"start_line\": 1,\"end_line\": 2},\"score\": "
                "null}",
                "{\"license\": \"MIT\",\"location\": {\"path\": \"a\",\"start_line\": 1,\"end_line\": 2},\"score\": "
                "0.5}",
                "{\"license\": \"MIT\",\"location\": {\"path\": \"a\",\"start_line\": 1,\"end_line\": 2},\"score\": "
                "null}",
                "{\"license\": \"mit\",\"location\": {\"path\": \"a\",\"start_line\": 1,\"end_line\": 2},\"score\": "
                "null}",
            }));
  EXPECT_EQ(elements_of<CopyrightFinding>("- {statement: (c) X, " + l1 + "}\n- {statement: (c) X, " + l2 +
                                          "}\n- {statement: (c) X, " + l1 + "}\n"),
            (std::vector<std::string>{
                "{\"statement\": \"(c) X\",\"location\": {\"path\": \"a\",\"start_line\": 1,\"end_line\": 2}}",
                "{\"statement\": \"(c) X\",\"location\": {\"path\": \"b\",\"start_line\": 1,\"end_line\": 2}}",
            }));
  const std::string rest = ", purl: 'pkg:npm/x@1', license: MIT";
  auto snippets = elements_of<Snippet>("- {score: 1, " + l1 + ", provenance: ~" + rest +
                                       "}\n"
                                       "- {score: 1, " +
                                       l1 + ", provenance: ~" + rest +
                                       "}\n"  // dropped
                                       "- {score: 2, " +
                                       l1 + ", provenance: ~" + rest +
                                       "}\n"  // kept
                                       "- {score: 1, " +
                                       l2 + ", provenance: ~" + rest +
                                       "}\n"  // kept
                                       "- {score: 1, " +
                                       l1 + ", provenance: {source_artifact: {url: u}}" + rest +
                                       "}\n"  // kept
                                       "- {score: 1, " +
                                       l1 + ", provenance: {source_artifact: {url: u, hash: ~}}" + rest +
                                       "}\n"  // dropped
                                       "- {score: 1, " +
                                       l1 + ", provenance: {source_artifact: {url: u, hash: [h, MD5]}}" + rest +
                                       "}\n"  // kept
                                       "- {score: .nan, " +
                                       l1 + ", provenance: ~" + rest +
                                       "}\n"  // kept
                                       "- {score: .nan, " +
                                       l1 + ", provenance: ~" + rest +
                                       "}\n"  // dropped
                                       "- {score: 1, " +
                                       l1 + ", provenance: ~" + rest +
                                       ", additional_data: {k: v}}\n"  // kept
                                       "- {score: 1, " +
                                       l1 + ", provenance: ~" + rest +
                                       ", additional_data: {k: v}}\n"  // dropped
                                       "- {score: 1.0, " +
                                       l1 + ", provenance: ~, purl: 'pkg:npm/x@2', license: MIT}\n");  // kept
  EXPECT_EQ(snippets.size(), 8u);

  // Hashes follow every field, so many findings of one license spread out.
  LicenseFinding a{"MIT", {"a", 1, 2}, std::nullopt};
  LicenseFinding b{"MIT", {"a", 3, 4}, std::nullopt};
  EXPECT_NE(models::Identity<LicenseFinding>::hash(a), models::Identity<LicenseFinding>::hash(b));
  Snippet s1 = value_of<Snippet>("{score: 1, " + l1 + ", provenance: ~" + rest + "}");
  Snippet s2 = value_of<Snippet>("{score: 1, " + l2 + ", provenance: ~" + rest + "}");
  EXPECT_NE(models::Identity<Snippet>::hash(s1), models::Identity<Snippet>::hash(s2));
}

TEST(Identity, ScanResultsKeepEveryDistinctResult) {
  auto result = [](const std::string& provenance, const std::string& scanner, const std::string& extra = "") {
    return "- provenance: " + provenance + "\n  scanner: {name: " + scanner +
           ", version: '1', configuration: ''}\n  summary: {start_time: s, end_time: e" + extra + "}\n";
  };
  const std::string repo = "{vcs_info: {url: u, revision: a}, resolved_revision: r}";
  const std::string repo_other_revision = "{vcs_info: {url: u, revision: b}, resolved_revision: r}";
  const std::string lic =
      ", licenses: [{license: MIT, location: {path: a, start_line: 1, end_line: 1}}, "
      "{license: BSD, location: {path: b, start_line: 1, end_line: 1}}]";
  const std::string lic_reversed =
      ", licenses: [{license: BSD, location: {path: b, start_line: 1, end_line: 1}}, "
      "{license: MIT, location: {path: a, start_line: 1, end_line: 1}}]";
  auto results =
      value_of<SetOf<ScanResult>>("items:\n" + result(repo, "ScanCode") + result(repo, "ScanCode") +  // equal: dropped
                                  result(repo, "Licensee") +                         // other scanner, same source: kept
                                  result(repo_other_revision, "ScanCode") +          // other VCS revision: kept
                                  result(repo, "ScanCode", lic) +                    // other findings: kept
                                  result(repo, "ScanCode", lic_reversed) +           // the same findings: dropped
                                  result("~", "ScanCode") + result("", "ScanCode"))  // unknown twice: one
          .items;
  std::vector<std::string> shown;
  for (const ScanResult& r : results)
    shown.push_back(std::string(r.scanner.name) + "/" + std::to_string(r.provenance.form.index()) + "/" +
                    std::to_string(r.summary.licenses.size()));
  EXPECT_EQ(shown,
            (std::vector<std::string>{"ScanCode/0/0", "Licensee/0/0", "ScanCode/0/0", "ScanCode/0/2", "ScanCode/2/0"}));
}

std::string score_outcome(const std::string& record, const std::string& score) {
  std::string text = "\nlicense: MIT\nlocation: {path: p, start_line: 1, end_line: 1}\n" + score + "\n";
  if (record == "Snippet")
    text = "\nlocation: {path: p, start_line: 1, end_line: 1}\nprovenance:\npurl: p\nlicense: MIT\n" + score + "\n";
  std::string error = record == "Snippet" ? read_error<Snippet>(text) : read_error<LicenseFinding>(text);
  if (error != "<ok>") return error;
  if (record == "Snippet") {
    double v = value_of<Snippet>(text).score;
    return std::isnan(v) ? "nan" : std::to_string(v);
  }
  auto v = value_of<LicenseFinding>(text).score;
  return !v ? "none" : std::isnan(*v) ? "nan" : std::to_string(*v);
}

TEST(Findings, Scores) {
  struct ScoreRow {
    std::string score;
    std::string license_finding;
    std::string snippet;
  };
  auto bad = [](const std::string& desc) {
    return "score: invalid type: " + desc + ", expected f64 at line 4 column 8";
  };
  auto bad_snippet = [](const std::string& desc) {
    return "score: invalid type: " + desc + ", expected f64 at line 6 column 8";
  };
  for (const ScoreRow& row : std::vector<ScoreRow>{
           {"", "none", "missing field `score` at line 2 column 1"},
           {"score:", "none", "score: invalid type: unit value, expected f64 at line 6 column 7"},
           {"score: ~", "none", bad_snippet("unit value")},
           {"score: null", "none", bad_snippet("unit value")},
           {"score: 97", "97.000000", "97.000000"},
           {"score: 007", "7.000000", "7.000000"},
           {"score: -3", "-3.000000", "-3.000000"},
           {"score: 0.5", "0.500000", "0.500000"},
           {"score: +.5", "0.500000", "0.500000"},
           {"score: 5.", "5.000000", "5.000000"},
           {"score: 1E5", "100000.000000", "100000.000000"},
           {"score: .inf", "inf", "inf"},
           {"score: +.Inf", "inf", "inf"},
           {"score: -.INF", "-inf", "-inf"},
           {"score: .nan", "nan", "nan"},
           {"score: '0.5'", bad("string \"0.5\""), bad_snippet("string \"0.5\"")},
           {"score: abc", bad("string \"abc\""), bad_snippet("string \"abc\"")},
           {"score: true", bad("boolean `true`"), bad_snippet("boolean `true`")},
           {"score: 0x10", bad("integer `16`"), bad_snippet("integer `16`")},
           {"score: 1_000", bad("string \"1_000\""), bad_snippet("string \"1_000\"")},
           {"score: nan", bad("string \"nan\""), bad_snippet("string \"nan\"")},
           {"score: inf", bad("string \"inf\""), bad_snippet("string \"inf\"")},
           {"score: ++1", bad("string \"++1\""), bad_snippet("string \"++1\"")},
           {"score: 1e400", bad("string \"1e400\""), bad_snippet("string \"1e400\"")},
           {"score: [1]", bad("sequence"), bad_snippet("sequence")},
           // A repeated score is a duplicate even after a null; a snippet's score cannot be null at all.
           {"score: ~\nscore: 1", "duplicate field `score` at line 2 column 1", bad_snippet("unit value")},
           {"score: 1\nscore: 1", "duplicate field `score` at line 2 column 1",
            "duplicate field `score` at line 2 column 1"},
       }) {
    SCOPED_TRACE(row.score);
    EXPECT_EQ(score_outcome("LicenseFinding", row.score), row.license_finding);
    EXPECT_EQ(score_outcome("Snippet", row.score), row.snippet);
  }
  // Non-finite scores have no JSON number: null.
  auto finding = [](const char* score) {
    return compact_json_of(value_of<LicenseFinding>(
        std::string("{license: MIT, location: {path: p, start_line: 1, end_line: 1}, score: ") + score + "}"));
  };
  const std::string head = "{\"license\": \"MIT\",\"location\": {\"path\": \"p\",\"start_line\": 1,\"end_line\": 1},";
  EXPECT_EQ(finding(".inf"), head + "\"score\": null}");
  EXPECT_EQ(finding(".nan"), head + "\"score\": null}");
  EXPECT_EQ(finding("97"), head + "\"score\": 97.0}");
  EXPECT_EQ(finding("0.1"), head + "\"score\": 0.1}");
}

TEST(Findings, ReadingAndErrors) {
  const std::string loc = "location: {path: p, start_line: 1, end_line: 1}";
  auto snippet = value_of<Snippet>("{score: 1, " + loc +
                                   ", provenance: , purl: two words, license: 1.0, additional_data: {a: 12, b: true, "
                                   "a: ~}}");
  EXPECT_EQ(compact_json_of(snippet),
            "{\"score\": 1.0,\"location\": {\"path\": \"p\",\"start_line\": 1,\"end_line\": 1},\"provenance\": null,"
            "\"purl\": \"two words\",\"license\": \"1.0\",\"additional_data\": {\"a\": \"~\",\"b\": \"true\"}}");
  EXPECT_EQ(value_of<LicenseFinding>("{license: true, " + loc + "}").license, "true");
  EXPECT_EQ(compact_json_of(value_of<SnippetFinding>("{source_location: {path: p, start_line: 1, end_line: 1}, "
                                                     "snippets: }")),
            "{\"source_location\": {\"path\": \"p\",\"start_line\": 1,\"end_line\": 1},\"snippets\": []}");
  const std::string snip = "\nscore: 1\n" + loc + "\nprovenance: ~\npurl: p\nlicense: l\n";
  for (const auto& [error, expected] : std::vector<std::pair<std::string, std::string>>{
           {read_error<LicenseFinding>(""), "missing field `license`"},
           {read_error<LicenseFinding>("~"), "invalid type: unit value, expected struct LicenseFinding"},
           {read_error<LicenseFinding>("\nlicense: MIT\n"), "missing field `location` at line 2 column 1"},
           {read_error<LicenseFinding>("\nlicense: MIT\nline: 1\n"),
            "unknown field `line`, expected one of `license`, `location`, `score` at line 3 column 1"},
           {read_error<LicenseFinding>("\nlicense: MIT\nlocation: {path: p, start_line: -1, end_line: 1}\n"),
            "location.start_line: invalid type: integer `-1`, expected u32 at line 3 column 33"},
           {read_error<LicenseFinding>("\nlicense: MIT\nlocation: {path: p, end_line: 1}\n"),
            "location: missing field `start_line` at line 3 column 11"},
           {read_error<CopyrightFinding>(""), "missing field `statement`"},
           {read_error<CopyrightFinding>("\nstatement: s\nlicense: x\n"),
            "unknown field `license`, expected `statement` or `location` at line 3 column 1"},
           {read_error<CopyrightFinding>("\nstatement: s\n"), "missing field `location` at line 2 column 1"},
           {read_error<CopyrightFinding>("[]"), "invalid type: sequence, expected struct CopyrightFinding"},
           {read_error<SnippetFinding>(""), "missing field `source_location`"},
           {read_error<SnippetFinding>("\nsource_location: {path: p, start_line: 1, end_line: 1}\n"),
            "missing field `snippets` at line 2 column 1"},
           {read_error<SnippetFinding>("\nsource_location: {path: p, start_line: 1, end_line: 1}\nsnippets: ~\n"),
            "snippets: invalid type: unit value, expected a sequence at line 3 column 11"},
           {read_error<SnippetFinding>("\nsource_location: {path: p, start_line: 1, end_line: 1}\nsnippets: [~]\n"),
            "snippets[0]: invalid type: unit value, expected struct Snippet at line 3 column 12"},
           {read_error<SnippetFinding>("\nsnippets: []\nsnippet: []\n"),
            "unknown field `snippet`, expected `source_location` or `snippets` at line 3 column 1"},
           {read_error<SnippetFinding>("\nsnippets:\n-\n"), "snippets[0]: missing field `score` at line 3 column 2"},
           {read_error<Snippet>("\nscore: 1\n"), "missing field `location` at line 2 column 1"},
           {read_error<Snippet>("\nscore: 1\n" + loc + "\n"), "missing field `provenance` at line 2 column 1"},
           {read_error<Snippet>("\nscore: 1\n" + loc + "\nprovenance:\n"), "missing field `purl` at line 2 column 1"},
           {read_error<Snippet>("\nscore: 1\n" + loc + "\nprovenance:\npurl: p\n"),
            "missing field `license` at line 2 column 1"},
           {read_error<Snippet>("\nscore: 1\n" + loc + "\nprovenance: {}\npurl: p\n"),
            kNoVariant + " at line 2 column 1"},
           {read_error<Snippet>(snip + "additional_data: {a: [1]}\n"),
            "additional_data.a: invalid type: sequence, expected a string at line 7 column 22"},
           {read_error<Snippet>(snip + "additional_data: {a: {b: c}}\n"),
            "additional_data.a: invalid type: map, expected a string at line 7 column 22"},
           {read_error<Snippet>(snip + "additional_data: {[a]: b}\n"),
            "additional_data: invalid type: sequence, expected a string at line 7 column 19"},
           {read_error<Snippet>(snip + "additional_data: ~\n"),
            "additional_data: invalid type: unit value, expected a map at line 7 column 18"},
           {read_error<Snippet>(snip + "extra: 1\n"),
            "unknown field `extra`, expected one of `score`, `location`, `provenance`, `purl`, `license`, "
            "`additional_data` at line 7 column 1"},
           {read_error<Snippet>(snip + "purl: q\n"), "duplicate field `purl` at line 2 column 1"},
       }) {
    EXPECT_EQ(error, expected);
  }
}

TEST(ScanResult, ReadingAndWriting) {
  const std::string head =
      "\nprovenance:\nscanner: {name: ScanCode, version: 32.0.8, configuration: --json}\nsummary: {start_time: "
      "2024-01-01T00:00:00Z, end_time: 12}\n";
  auto r = value_of<ScanResult>(head);
  EXPECT_EQ(compact_json_of(r),
            "{\"provenance\": null,\"scanner\": {\"name\": \"ScanCode\",\"version\": \"32.0.8\",\"configuration\": "
            "\"--json\"},\"summary\": {\"start_time\": \"2024-01-01T00:00:00Z\",\"end_time\": \"12\",\"licenses\": "
            "[],\"copyrights\": [],\"snippets\": [],\"issues\": []},\"additional_data\": {}}");
  auto data = value_of<ScanResult>(head + "additional_data: {k: 12, k2: v, k: 13}\n").additional_data;
  EXPECT_EQ(compact_json_of(data), "{\"k\": \"13\",\"k2\": \"v\"}");
  EXPECT_EQ(
      value_of<ScanResult>(
          "{provenance: ~, scanner: {name: n, version: v, configuration: }, summary: {start_time: , end_time: e}}")
          .scanner.configuration,
      "");
  const std::string details = "scanner: {name: n, version: v, configuration: c}\n";
  const std::string summary = "summary: {start_time: s, end_time: e}\n";
  for (const Row& row : std::vector<Row>{
           {"", "missing field `provenance`"},
           {"~", "invalid type: unit value, expected struct ScanResult"},
           {"\nprovenance: ~\n", "missing field `scanner` at line 2 column 1"},
           {"\nprovenance: ~\n" + details, "missing field `summary` at line 2 column 1"},
           {"\n" + details + summary, "missing field `provenance` at line 2 column 1"},
           {"\nprovenance: ~\nscanners: []\n",
            "unknown field `scanners`, expected one of `provenance`, `scanner`, `summary`, `additional_data` at line 3 "
            "column 1"},
           {"\nprovenance: {}\n" + details + summary, kNoVariant + " at line 2 column 1"},
           {"\nprovenance: ~\n" + details + summary + "summary: [\n", "duplicate field `summary` at line 2 column 1"},
           {"\nprovenance: ~\n" + details + "summary: {start_time: s, end_time: e, issues: [{}]}\n" + summary,
            "summary.issues[0]: missing field `timestamp` at line 4 column 48"},
           {"\nprovenance: ~\nscanner: {name: n, version: v}\n",
            "scanner: missing field `configuration` at line 3 "
            "column 10"},
           {"\nprovenance: ~\nscanner: {name: n, version: v, configuration: c, date: d}\n",
            "scanner: unknown field `date`, expected one of `name`, `version`, `configuration` at line 3 column 50"},
           {"\nprovenance: ~\n" + details + "summary:\n", "summary: missing field `start_time` at line 4 column 9"},
           {"\nprovenance: ~\n" + details + "summary: {start_time: s}\n",
            "summary: missing field `end_time` at line 4 column 10"},
           {"\nprovenance: ~\n" + details + "summary: {start_time: s, end_time: e, scanner: x}\n",
            "summary: unknown field `scanner`, expected one of `start_time`, `end_time`, `licenses`, `copyrights`, "
            "`snippets`, `issues` at line 4 column 39"},
           {"\nprovenance: ~\n" + details + "summary: {start_time: s, end_time: e, licenses: ~}\n",
            "summary.licenses: invalid type: unit value, expected a sequence at line 4 column 49"},
           {"\nprovenance: ~\n" + details + summary + "additional_data: [x]\n",
            "additional_data: invalid type: sequence, expected a map at line 5 column 18"},
       }) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(read_error<ScanResult>(row.text), row.expected);
  }
}

}  // namespace
}  // namespace zavlek
