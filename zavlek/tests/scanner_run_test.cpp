// The scanner run: its own fields over the run header and the order in
// which its errors are reported. The JSON text of a run with every part is
// that of the test documents rir_result/scanner-run.yml and
// rir_result/non_finite/scanner-run.yml.
#include "models/rir/scanner_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/scanner_test_util.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::Field;
using models::Optional;
using models::UnknownKeyPolicy;
using namespace models::rir;
using testing::compact_json_of;
using testing::json_of;
using testing::read_error;
using testing::Row;
using testing::value_of;

// Holds a scanner run the way a result document does: an optional field,
// other keys passed over.
struct Holder {
  std::optional<ScannerRun> scanner;
  static constexpr std::string_view kName = "Holder";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() { return models::Fields{Field<&Holder::scanner>{"scanner", Optional}}; }
};

const std::string kHeader =
    "  start_time: '2024-05-01T10:00:00Z'\n  end_time: 2024-05-01T10:05:00Z\n"
    "  environment: {rir_version: '1.0', build_jdk: 17.0.9, java_version: '17', os: Linux, processors: 8, "
    "max_memory: 8589934592}\n";
const std::string kOwn = "  config:\n  provenances:\n  scanners:\n  files:\n";

// `body` is the run mapping's lines; the mapping starts on line 3, column 3.
std::string run(const std::string& body) { return "other: [x, !tag y]\nscanner:\n" + body; }

std::string outcome(const std::string& text) {
  std::string error = read_error<Holder>(text);
  if (error != "<ok>") return error;
  auto h = value_of<Holder>(text);
  return h.scanner ? compact_json_of(*h.scanner) : "none";
}

TEST(ScannerRun, AbsentRuns) {
  for (const char* text : {"other: 1\n", "scanner:\n", "scanner: ~\n", "scanner: NULL\n", "a: &n ~\nscanner: *n\n"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(outcome(text), "none");
    EXPECT_EQ(json_of(value_of<Holder>(text)), "{\n  \"scanner\": null\n}");
  }
}

TEST(ScannerRun, MinimalRun) {
  const std::string header_json =
      "{\"start_time\": \"2024-05-01T10:00:00Z\",\"end_time\": \"2024-05-01T10:05:00Z\",\"environment\": "
      "{\"rir_version\": \"1.0\",\"build_jdk\": \"17.0.9\",\"java_version\": \"17\",\"os\": \"Linux\","
      "\"processors\": 8,\"max_memory\": 8589934592,\"variables\": {}},";
  const std::string config_json =
      "\"config\": {\"skip_concluded\": false,\"skip_excluded\": false,\"include_files_without_findings\": false,"
      "\"archive\": null,\"detected_license_mapping\": {},\"file_list_storage\": null,\"scanners\": null,"
      "\"storages\": null,\"storage_readers\": null,\"storage_writers\": null,\"ignore_patterns\": [],"
      "\"provenance_storage\": null},";
  // The header comes first in output wherever it stands in the text; an
  // unknown key is dropped; absent scan results stay absent, absent issues empty.
  EXPECT_EQ(outcome(run(kOwn + kHeader + "  comment: {any: [thing]}\n")),
            header_json + config_json +
                "\"provenances\": [],\"scan_results\": null,\"issues\": {},\"scanners\": {},\"files\": []}");
  EXPECT_EQ(outcome(run(kHeader + kOwn + "  scan_results: []\n  issues:\n")),
            header_json + config_json +
                "\"provenances\": [],\"scan_results\": [],\"issues\": {},\"scanners\": {},\"files\": []}");
  for (const char* none : {"  scan_results:\n", "  scan_results: ~\n", "  scan_results: !!null null\n"})
    EXPECT_FALSE(value_of<Holder>(run(kHeader + kOwn + none)).scanner->scan_results) << none;
  // An empty value with another tag is present and empty.
  auto tagged = value_of<Holder>(run(kHeader + kOwn + "  scan_results: !x\n")).scanner->scan_results;
  ASSERT_TRUE(tagged);
  EXPECT_TRUE(tagged->empty());
}

TEST(ScannerRun, ErrorOrder) {
  const std::string at_run = " at line 3 column 3";
  const std::string entry = "{timestamp: t, source: s, message: m, severity: HINT}";
  const std::string result =
      "{provenance: ~, scanner: {name: n, version: v, configuration: c}, summary: "
      "{start_time: s, end_time: e}}";
  for (const Row& row : std::vector<Row>{
           // Own fields first, in declaration order, whatever else is missing.
           {run("  comment: x\n"), "scanner: missing field `config`" + at_run},
           {run(kHeader + "  provenances:\n  scanners:\n  files:\n"), "scanner: missing field `config`" + at_run},
           {run("  config:\n"), "scanner: missing field `provenances`" + at_run},
           {run("  config:\n  provenances:\n  files:\n"), "scanner: missing field `scanners`" + at_run},
           {run("  config:\n  provenances:\n  scanners:\n"), "scanner: missing field `files`" + at_run},
           // Then the header.
           {run(kOwn), "scanner: missing field `start_time`" + at_run},
           {run(kOwn + "  start_time: s\n  start_tme: e\n"), "scanner: missing field `end_time`" + at_run},
           {run(kOwn + "  start_time: a\n" + kHeader), "scanner: duplicate field `start_time`" + at_run},
           {run("  config:\n  start_time: a\n  start_time: b\n"), "scanner: missing field `provenances`" + at_run},
           {run(kOwn + "  start_time: 123\n  end_time: e\n"),
            "scanner: invalid type: integer `123`, expected a string" + at_run},
           {run(kOwn + "  start_time:\n  end_time: e\n"),
            "scanner: invalid type: unit value, expected a string" + at_run},
           {run(kOwn + "  start_time: s\n  end_time: e\n  environment: {os: l}\n"),
            "scanner: missing field `rir_version`" + at_run},
           // Loop errors come before everything, in text order.
           {run("  config:\n  config:\n"), "scanner: duplicate field `config`" + at_run},
           {run("  files:\n  files: [\n"), "scanner: duplicate field `files`" + at_run},
           {run("  comment: !tag x\n  config:\n"),
            "scanner.comment: untagged and internally tagged enums do not support enum input at line 3 column 12"},
           {run("  [a]: x\n"), "scanner: invalid type: sequence, expected field identifier at line 3 column 3"},
           {run("  config: ~\n"),
            "scanner.config: invalid type: unit value, expected struct ScannerConfiguration at line 3 column 11"},
           {run("  config: {skip_excluded: maybe}\n"),
            "scanner.config.skip_excluded: invalid type: string \"maybe\", expected a boolean at line 3 column 27"},
           {run("  config:\n  provenances: ~\n"),
            "scanner.provenances: invalid type: unit value, expected a sequence at line 4 column 16"},
           {run("  config:\n  provenances:\n  - {id: a:b:c}\n"),
            "scanner.provenances[0]: Field 'identifier' is invalid: must be in the format "
            "'type:namespace:name:version' at line 5 column 5"},
           {run("  config:\n  provenances:\n  - {id: a:b:c:d, package_provenance: {}}\n"),
            "scanner.provenances[0]: data did not match any variant of untagged enum Provenance at line 5 column 5"},
           {run("  config:\n  scan_results: {}\n"),
            "scanner.scan_results: invalid type: map, expected a sequence at line 4 column 17"},
           {run("  config:\n  scan_results: x\n"),
            "scanner.scan_results: invalid type: string \"x\", expected a sequence at line 4 column 17"},
           {run("  config:\n  scan_results: !!null x\n"),
            "scanner.scan_results: invalid value: string \"x\", expected null at line 4 column 17"},
           {run("  config:\n  scan_results:\n  -\n"),
            "scanner.scan_results[0]: missing field `provenance` at line 5 "
            "column 4"},
           {run("  config:\n  scan_results:\n  - ~\n"),
            "scanner.scan_results[0]: invalid type: unit value, expected struct ScanResult at line 5 column 5"},
           {run("  config:\n  scan_results:\n  - " + result +
                "\n  - provenance: ~\n    scanner: {name: n, version: v, configuration: c}\n"),
            "scanner.scan_results[1]: missing field `summary` at line 6 column 5"},
           {run("  config:\n  issues: {'a:b:c:d': [" + entry + "], 'a:b': []}\n"),
            "scanner.issues: Field 'identifier' is invalid: must be in the format 'type:namespace:name:version' at "
            "line 4 column 11"},
           {run("  config:\n  issues: ~\n"),
            "scanner.issues: invalid type: unit value, expected a map at line 4 "
            "column 11"},
           {run("  config:\n  scanners: {'a:b:c:d': [x, [y]]}\n"),
            "scanner.scanners.a:b:c:d[1]: invalid type: sequence, expected a string at line 4 column 29"},
           {run("  config:\n  files:\n  -\n"), "scanner.files[0]: missing field `provenance` at line 5 column 4"},
           {run("  config:\n  files:\n  - {provenance: ~, files: []}\n  - {provenance: ~, files: []}\n"
                "  - provenance: {vcs_info: {revision: r}}\n    files: []\n"),
            "scanner.files[2]: data did not match any variant of untagged enum Provenance at line 7 column 5"},
           // Not a run at all.
           {"scanner: []\n", "scanner: invalid type: sequence, expected struct ScannerRun at line 1 column 10"},
           {"scanner: x\n", "scanner: invalid type: string \"x\", expected struct ScannerRun at line 1 column 10"},
           {"scanner: !x\n", "scanner: missing field `config` at line 1 column 10"},
           {"scanner: {}\n", "scanner: missing field `config` at line 1 column 10"},
       }) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(read_error<Holder>(row.text), row.expected);
  }
}

TEST(ScannerRun, SetsAndMaps) {
  auto h = value_of<Holder>(run(
      kHeader +
      "  config:\n"
      "  provenances:\n"
      "  - {id: 'Maven:g:a:1', package_provenance: {source_artifact: {url: u1}}}\n"
      "  - {id: 'Maven:g:a:1', package_provenance: {source_artifact: {url: u2}}}\n"
      "  scanners:\n"
      "    'Maven:g:a:1': [ScanCode, 3, ScanCode]\n"
      "    'Maven:g:b:1': [x]\n"
      "    'Maven:g:a:1': [Licensee, ~]\n"
      "  issues:\n"
      "    'Maven:g:a:1': [{timestamp: t, source: s, message: first, severity: 1}]\n"
      "    'Maven:g:a:1': []\n"
      "  files:\n"
      "  - {provenance: {vcs_info: {url: u, revision: a}, resolved_revision: r}, files: [{path: a, sha1: '1'}]}\n"
      "  - {provenance: {vcs_info: {url: u, revision: b}, resolved_revision: r}, files: [{path: b, sha1: '2'}]}\n"));
  ASSERT_TRUE(h.scanner);
  const ScannerRun& r = *h.scanner;
  EXPECT_EQ(compact_json_of(r.scanners), "{\"Maven:g:a:1\": [\"Licensee\",\"~\"],\"Maven:g:b:1\": [\"x\"]}");
  EXPECT_EQ(compact_json_of(r.issues), "{\"Maven:g:a:1\": []}");
  ASSERT_EQ(r.provenances.size(), 1u);
  EXPECT_EQ(std::get<ArtifactProvenance>(r.provenances[0].package_provenance->form).source_artifact.url, "u1");
  ASSERT_EQ(r.files.size(), 1u);
  EXPECT_EQ(r.files[0].files[0].path, "a");
}

}  // namespace
}  // namespace zavlek
