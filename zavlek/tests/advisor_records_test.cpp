// The records below the advisor and evaluator runs: rule violations,
// advisor results with their details, summaries and configuration,
// vulnerabilities with their references and scores, and defects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "json/json_writer.h"
#include "models/rir/advisor_configuration.h"
#include "models/rir/advisor_details.h"
#include "models/rir/advisor_result.h"
#include "models/rir/advisor_summary.h"
#include "models/rir/defect.h"
#include "models/rir/rule_violation.h"
#include "models/rir/vulnerability.h"
#include "models/rir/vulnerability_reference.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::Defaulted;
using models::Field;
using models::Text;
using models::UnknownKeyPolicy;
using namespace models::rir;
using testing::read_error;
using testing::value_of;

using testing::expect_reads;
using testing::json_of;
using testing::Row;

// --- rule violations ------------------------------------------------------------

struct Violations {
  std::vector<RuleViolation> violations;
  static constexpr std::string_view kName = "Violations";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{Field<&Violations::violations>{"violations", Defaulted}}; }
};

const std::string kRequired = "rule: R\nseverity: WARNING\nmessage: m\nhow_to_fix: h\n";

TEST(RuleViolation, RequiredFieldsOnly) {
  auto v = value_of<RuleViolation>(kRequired);
  EXPECT_EQ(v.rule, "R");
  EXPECT_FALSE(v.pkg);
  EXPECT_FALSE(v.license);
  EXPECT_TRUE(v.license_sources.empty());
  EXPECT_EQ(v.severity, Severity::WARNING);
  EXPECT_EQ(json_of(v),
            "{\n  \"rule\": \"R\",\n  \"pkg\": null,\n  \"license\": null,\n  \"license_sources\": [],\n"
            "  \"severity\": \"WARNING\",\n  \"message\": \"m\",\n  \"how_to_fix\": \"h\"\n}");
}

TEST(RuleViolation, Values) {
  auto v = value_of<RuleViolation>(
      "rule: 12\npkg: 'Maven:org.x:y:1.0'\nlicense: ''\nlicense_sources: [DECLARED, 2, CONCLUDED, DECLARED, 3]\n"
      "severity: 3\nmessage: 4.50\nhow_to_fix:\n");
  EXPECT_EQ(v.rule, "12");
  ASSERT_TRUE(v.pkg);
  EXPECT_EQ(v.pkg->name(), "y");
  ASSERT_TRUE(v.license);
  EXPECT_EQ(*v.license, "");
  EXPECT_EQ(v.license_sources.size(), 3u);
  EXPECT_EQ(v.severity, Severity::ERROR);
  EXPECT_EQ(v.message, "4.50");
  EXPECT_EQ(v.how_to_fix, "");
  EXPECT_EQ(json_of(v),
            "{\n  \"rule\": \"12\",\n  \"pkg\": \"Maven:org.x:y:1.0\",\n  \"license\": \"\",\n"
            "  \"license_sources\": [\n    \"DECLARED\",\n    \"CONCLUDED\",\n    \"DETECTED\"\n  ],\n"
            "  \"severity\": \"ERROR\",\n  \"message\": \"4.50\",\n  \"how_to_fix\": \"\"\n}");
  for (const char* none : {"pkg: ~\n", "pkg:\n", "pkg: NULL\n", "license: null\n", "license:\n"}) {
    auto n = value_of<RuleViolation>(kRequired + none);
    EXPECT_FALSE(n.pkg) << none;
    EXPECT_FALSE(n.license) << none;
  }
  EXPECT_EQ(value_of<RuleViolation>(kRequired + "license_sources:\n").license_sources.size(), 0u);
  // Two equal violations are both kept.
  EXPECT_EQ(value_of<Violations>("violations:\n- " + std::string("{rule: R, severity: 1, message: m, how_to_fix: h}") +
                                 "\n- {rule: R, severity: 1, message: m, how_to_fix: h}\n")
                .violations.size(),
            2u);
}

TEST(RuleViolation, Errors) {
  const std::string unknown =
      "unknown field `Rule`, expected one of `rule`, `pkg`, `license`, `license_sources`, `severity`, `message`, "
      "`how_to_fix`";
  expect_reads<RuleViolation>({
      {"", "missing field `rule`"},
      {"message: m", "missing field `rule`"},
      {"rule: r\nmessage: m\nhow_to_fix: h", "missing field `severity`"},
      {"rule: r\nseverity: HINT\nhow_to_fix: h", "missing field `message`"},
      {"rule: r\nseverity: HINT\nmessage: m", "missing field `how_to_fix`"},
      {"Rule: r", unknown},  // at line 1, column 1: no position shown
      {"message: m\nmessage: [", "duplicate field `message`"},
      {kRequired + "severity: ERROR", "duplicate field `severity`"},
      {"rule: r\nseverity: error", "invalid Severity value: error"},
      {"rule: r\nseverity: 4", "invalid Severity value: 4"},
      {"rule: r\nseverity: ~", "invalid Severity value: Null"},
      {kRequired + "license_sources: [DECLARED, 0]",
       "license_sources: invalid LicenseSource value: 0 at line 5 column 18"},
      {kRequired + "license_sources: DECLARED",
       "license_sources: invalid type: string \"DECLARED\", expected a sequence at line 5 column 18"},
      {kRequired + "license_sources: {a: 1}",
       "license_sources: invalid type: map, expected a sequence at line 5 column 18"},
      {kRequired + "pkg: 'Maven:x:y'",
       "Field 'identifier' is invalid: must be in the format 'type:namespace:name:version'"},
      {kRequired + "license: [MIT]", "license: invalid type: sequence, expected a string at line 5 column 10"},
      {"~", "invalid type: unit value, expected struct RuleViolation"},
  });
  // In the evaluator's list: the element's path, and the position of the
  // element's mapping for errors without one of their own.
  expect_reads<Violations>({
      {"violations:\n- null",
       "violations[0]: invalid type: unit value, expected struct RuleViolation at line 2 column 3"},
      {"violations:\n-\n", "violations[0]: missing field `rule` at line 2 column 2"},
      {"violations:\n- " + std::string("{rule: R, severity: 1, message: m, how_to_fix: h}") +
           "\n- rule: x\n  severity: error\n",
       "violations[1]: invalid Severity value: error at line 3 column 3"},
      {"violations:\n- rule: x\n  pkg: a:b\n",
       "violations[0]: Field 'identifier' is invalid: must be in the format 'type:namespace:name:version' at line 2 "
       "column 3"},
      {"violations:\n- rule: x\n  Rule: y\n", "violations[0]: " + unknown + " at line 3 column 3"},
      {"violations: x", "violations: invalid type: string \"x\", expected a sequence at line 1 column 13"},
      {"violations: {}", "violations: invalid type: map, expected a sequence at line 1 column 13"},
      {"violations: ~", "violations: invalid type: unit value, expected a sequence at line 1 column 13"},
      {"violations:", "<ok>"},
  });
}

// --- vulnerabilities ------------------------------------------------------------

TEST(VulnerabilityReference, Scores) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* score;
    std::optional<double> value;
  };
  for (const Case& c : std::vector<Case>{
           {"7", 7.0},
           {"7.5", 7.5},
           {"+7.5", 7.5},
           {"-2", -2.0},
           {".5", 0.5},
           {"0", 0.0},
           {"-0.0", -0.0},
           {"1e3", 1000.0},
           {"2.5E-1", 0.25},
           {"+1e+2", 100.0},
           {"1.7976931348623157e308", 1.7976931348623157e308},
           {"9007199254740993", 9007199254740992.0},  // an integer text gives its nearest float
           {".inf", inf},
           {".Inf", inf},
           {".INF", inf},
           {"+.inf", inf},
           {"-.inf", -inf},
           {"-.Inf", -inf},
           {"-.INF", -inf},
           {".nan", nan},
           {".NaN", nan},
           {".NAN", nan},
           {"!!float |-\n    8.25", 8.25},
           {"", std::nullopt},
           {"~", std::nullopt},
           {"null", std::nullopt},
           {"Null", std::nullopt},
           {"NULL", std::nullopt},
           {"!!null ~", std::nullopt},
           {"!!null Null", std::nullopt},
       }) {
    SCOPED_TRACE(c.score);
    auto ref = value_of<VulnerabilityReference>(std::string("url: u\nscore: ") + c.score + "\n");
    ASSERT_EQ(ref.score.has_value(), c.value.has_value());
    if (!c.value) continue;
    if (std::isnan(*c.value)) {
      EXPECT_TRUE(std::isnan(*ref.score));
    } else {
      EXPECT_EQ(*ref.score, *c.value);
      EXPECT_EQ(std::signbit(*ref.score), std::signbit(*c.value));
    }
  }
  expect_reads<VulnerabilityReference>({
      {"url: u\nscore: '7.5'", "score: invalid type: string \"7.5\", expected f64 at line 2 column 8"},
      {"url: u\nscore: \"7\"", "score: invalid type: string \"7\", expected f64 at line 2 column 8"},
      {"url: u\nscore: true", "score: invalid type: boolean `true`, expected f64 at line 2 column 8"},
      {"url: u\nscore: 0x10", "score: invalid type: integer `16`, expected f64 at line 2 column 8"},
      {"url: u\nscore: 0o17", "score: invalid type: integer `15`, expected f64 at line 2 column 8"},
      {"url: u\nscore: [7]", "score: invalid type: sequence, expected f64 at line 2 column 8"},
      {"url: u\nscore: {a: 1}", "score: invalid type: map, expected f64 at line 2 column 8"},
      {"url: u\nscore: 1e400", "score: invalid type: string \"1e400\", expected f64 at line 2 column 8"},
      {"url: u\nscore: -1e400", "score: invalid type: string \"-1e400\", expected f64 at line 2 column 8"},
      {"url: u\nscore: inf", "score: invalid type: string \"inf\", expected f64 at line 2 column 8"},
      {"url: u\nscore: infinity", "score: invalid type: string \"infinity\", expected f64 at line 2 column 8"},
      {"url: u\nscore: nan", "score: invalid type: string \"nan\", expected f64 at line 2 column 8"},
      {"url: u\nscore: +.nan", "score: invalid type: string \"+.nan\", expected f64 at line 2 column 8"},
      {"url: u\nscore: -.nan", "score: invalid type: string \"-.nan\", expected f64 at line 2 column 8"},
      {"url: u\nscore: +-1", "score: invalid type: string \"+-1\", expected f64 at line 2 column 8"},
      {"url: u\nscore: ++1", "score: invalid type: string \"++1\", expected f64 at line 2 column 8"},
      {"url: u\nscore: 1_000", "score: invalid type: string \"1_000\", expected f64 at line 2 column 8"},
      {"url: u\nscore: 7.5 points", "score: invalid type: string \"7.5 points\", expected f64 at line 2 column 8"},
      {"url: u\nscore: !!null 5", "score: invalid value: string \"5\", expected null at line 2 column 8"},
      {"url: u\nscore: !!null", "score: invalid value: string \"\", expected null at line 2 column 8"},
  });
}

TEST(VulnerabilityReference, FieldsAndJson) {
  auto r = value_of<VulnerabilityReference>("url: 42\nscoring_system: CVSS:3.1\nseverity: HIGH\nscore: 7\nvector: V\n");
  EXPECT_EQ(r.url, "42");
  EXPECT_EQ(*r.severity, "HIGH");
  EXPECT_EQ(json_of(r),
            "{\n  \"url\": \"42\",\n  \"scoring_system\": \"CVSS:3.1\",\n  \"severity\": \"HIGH\",\n"
            "  \"score\": 7.0,\n  \"vector\": \"V\"\n}");
  // Non-finite scores have no JSON number: they read back as absent.
  const std::string absent =
      "{\n  \"url\": \"u\",\n  \"scoring_system\": null,\n  \"severity\": null,\n  \"score\": null,\n"
      "  \"vector\": null\n}";
  for (const char* score : {".nan", ".inf", "-.inf", "~"})
    EXPECT_EQ(json_of(value_of<VulnerabilityReference>(std::string("url: u\nscore: ") + score)), absent) << score;
  EXPECT_EQ(
      json_of(value_of<VulnerabilityReference>("url: u\nscore: 0.1")).find("\"score\": 0.1,") != std::string::npos,
      true);
  expect_reads<VulnerabilityReference>({
      {"", "missing field `url`"},
      {"score: 1", "missing field `url`"},
      {"url: u\nurl: v", "duplicate field `url`"},
      {"url: u\nscore: 1\nscore: 2", "duplicate field `score`"},
      {"url: u\ncvss: 1",
       "unknown field `cvss`, expected one of `url`, `scoring_system`, `severity`, `score`, `vector` at line 2 "
       "column 1"},
      {"- u", "invalid type: sequence, expected struct VulnerabilityReference"},
      {"url: [u]", "url: invalid type: sequence, expected a string at line 1 column 6"},
  });
}

TEST(Vulnerability, Reading) {
  auto v = value_of<Vulnerability>(
      "id: 123\nsummary: null\ndescription: ''\nreferences:\nfirst_fixed_versions: [1.2, 1.2, 1.3, 1.10, '1.10']\n");
  EXPECT_EQ(v.id, "123");
  EXPECT_FALSE(v.summary);
  ASSERT_TRUE(v.description);
  EXPECT_EQ(*v.description, "");
  EXPECT_TRUE(v.references.empty());
  EXPECT_EQ(json_of(v),
            "{\n  \"id\": \"123\",\n  \"summary\": null,\n  \"description\": \"\",\n  \"references\": [],\n"
            "  \"first_fixed_versions\": [\n    \"1.2\",\n    \"1.3\",\n    \"1.10\"\n  ]\n}");
  EXPECT_EQ(value_of<Vulnerability>("id: null\nreferences: []").id, "null");
  EXPECT_TRUE(value_of<Vulnerability>("id: x\nreferences: []\nfirst_fixed_versions:").first_fixed_versions.empty());
  auto refs = value_of<Vulnerability>("id: x\nreferences:\n- url: a\n  score: 9.8\n- url: a\n  score: 9.8\n");
  EXPECT_EQ(refs.references.size(), 2u);  // a list keeps equal references
  expect_reads<Vulnerability>({
      {"", "missing field `id`"},
      {"summary: s", "missing field `id`"},
      {"id: x", "missing field `references`"},
      {"id: x\nreferences: ~", "references: invalid type: unit value, expected a sequence at line 2 column 13"},
      {"id: x\nreferences: [{}]", "references[0]: missing field `url` at line 2 column 14"},
      {"id: x\nreferences:\n- url: u\n- score: 1\n", "references[1]: missing field `url` at line 4 column 3"},
      {"id: x\nreferences:\n- url: u\n  score: high\n",
       "references[0].score: invalid type: string \"high\", expected f64 at line 4 column 10"},
      {"id: x\nreferences: []\nfirst_fixed_versions: [[1]]",
       "first_fixed_versions[0]: invalid type: sequence, expected a string at line 3 column 24"},
      {"id: x\nreferences: []\nfirst_fixed_versions: 1.0",
       "first_fixed_versions: invalid type: floating point `1.0`, expected a sequence at line 3 column 23"},
      {"id: x\nid: y", "duplicate field `id`"},
      {"id: x\nreferences: []\naliases: []",
       "unknown field `aliases`, expected one of `id`, `summary`, `description`, `references`, "
       "`first_fixed_versions` at line 3 column 1"},
      {"~", "invalid type: unit value, expected struct Vulnerability"},
  });
}

TEST(Defect, Reading) {
  auto d = value_of<Defect>("id: 7\nurl: u\n");
  EXPECT_EQ(json_of(d),
            "{\n  \"id\": \"7\",\n  \"url\": \"u\",\n  \"title\": null,\n  \"state\": null,\n  \"severity\": null,\n"
            "  \"description\": null,\n  \"creation_time\": null,\n  \"modification_time\": null,\n"
            "  \"closing_time\": null,\n  \"fix_release_version\": null,\n  \"fix_release_url\": null,\n"
            "  \"labels\": {}\n}");
  auto full = value_of<Defect>(
      "id: BUG-1\nurl: https://bugs/1\ntitle: Crash\nstate: open\nseverity: HIGH\ndescription: |\n  two\n  lines\n"
      "creation_time: 2024-01-01T00:00:00Z\nmodification_time: 2024-01-02\nclosing_time: ''\n"
      "fix_release_version: 1.10\nfix_release_url: ~\nlabels: {prio: 1, prio: 2, null: null}\n");
  EXPECT_EQ(*full.severity, "HIGH");
  EXPECT_EQ(*full.description, "two\nlines\n");
  EXPECT_EQ(*full.closing_time, "");
  EXPECT_EQ(*full.fix_release_version, "1.10");
  EXPECT_FALSE(full.fix_release_url);
  EXPECT_EQ(json_of(full),
            "{\n  \"id\": \"BUG-1\",\n  \"url\": \"https://bugs/1\",\n  \"title\": \"Crash\",\n  \"state\": \"open\",\n"
            "  \"severity\": \"HIGH\",\n  \"description\": \"two\\nlines\\n\",\n"
            "  \"creation_time\": \"2024-01-01T00:00:00Z\",\n  \"modification_time\": \"2024-01-02\",\n"
            "  \"closing_time\": \"\",\n  \"fix_release_version\": \"1.10\",\n  \"fix_release_url\": null,\n"
            "  \"labels\": {\n    \"prio\": \"2\",\n    \"null\": \"null\"\n  }\n}");
  expect_reads<Defect>({
      {"", "missing field `id`"},
      {"url: u", "missing field `id`"},
      {"id: x", "missing field `url`"},
      {"id: x\nurl: u\nlabels: ~", "labels: invalid type: unit value, expected a map at line 3 column 9"},
      {"id: x\nurl: u\nlabels: [a]", "labels: invalid type: sequence, expected a map at line 3 column 9"},
      {"id: x\nurl: u\nlabels: {a: [b]}", "labels.a: invalid type: sequence, expected a string at line 3 column 13"},
      {"id: x\nurl: u\ntitle: a\ntitle: b", "duplicate field `title`"},
      {"id: x\nurl: u\nstatus: open",
       "unknown field `status`, expected one of `id`, `url`, `title`, `state`, `severity`, `description`, "
       "`creation_time`, `modification_time`, `closing_time`, `fix_release_version`, `fix_release_url`, `labels` "
       "at line 3 column 1"},
      {"~", "invalid type: unit value, expected struct Defect"},
      {"'x'", "invalid type: string \"x\", expected struct Defect"},
  });
}

// --- advisor results ------------------------------------------------------------

TEST(AdvisorDetails, Capabilities) {
  using Caps = std::vector<AdvisorCapability>;
  struct Case {
    const char* text;
    std::optional<Caps> caps;
  };
  const auto D = AdvisorCapability::DEFECTS;
  const auto V = AdvisorCapability::VULNERABILITIES;
  for (const Case& c : std::vector<Case>{
           {"capabilities: [DEFECTS, VULNERABILITIES, DEFECTS]", Caps{D, V}},
           {"capabilities: [1, 2]", Caps{D, V}},
           {"capabilities: [VULNERABILITIES, 1, 2]", Caps{V, D}},
           {"capabilities: []", Caps{}},
           {"capabilities: &c [2, 2, 1]", Caps{V, D}},
           {"capabilities:", std::nullopt},
           {"capabilities: ~", std::nullopt},
           {"capabilities: null", std::nullopt},
           {"capabilities: NULL", std::nullopt},
           {"", std::nullopt},
       }) {
    SCOPED_TRACE(c.text);
    auto d = value_of<AdvisorDetails>(std::string("name: n\n") + c.text);
    ASSERT_EQ(d.capabilities.has_value(), c.caps.has_value());
    if (!c.caps) continue;
    Caps got(d.capabilities->begin(), d.capabilities->end());
    EXPECT_EQ(got, *c.caps);
  }
  EXPECT_EQ(json_of(value_of<AdvisorDetails>("name: n\ncapabilities: [VULNERABILITIES, DEFECTS]")),
            "{\n  \"name\": \"n\",\n  \"capabilities\": [\n    \"VULNERABILITIES\",\n    \"DEFECTS\"\n  ]\n}");
  EXPECT_EQ(json_of(value_of<AdvisorDetails>("name: n\ncapabilities: []")),
            "{\n  \"name\": \"n\",\n  \"capabilities\": []\n}");
  EXPECT_EQ(json_of(value_of<AdvisorDetails>("name: n")), "{\n  \"name\": \"n\",\n  \"capabilities\": null\n}");
  // An element's error has no position of its own: the sequence gives it one.
  // (What every enumeration refuses alike: Enumerations.ReadByNameOrCode.)
  const std::string at = " at line 2 column 15";
  expect_reads<AdvisorDetails>({
      {"name: n\ncapabilities: [3]", "capabilities: invalid AdvisorCapability value: 3" + at},
      {"name: n\ncapabilities: [defects]", "capabilities: invalid AdvisorCapability value: defects" + at},
      {"name: n\ncapabilities: [DEFECTS, 3]", "capabilities: invalid AdvisorCapability value: 3" + at},
      {"name: n\ncapabilities: DEFECTS", "capabilities: invalid type: string \"DEFECTS\", expected a sequence" + at},
      {"name: n\ncapabilities: ''", "capabilities: invalid type: string \"\", expected a sequence" + at},
      {"name: n\ncapabilities: {DEFECTS: 1}", "capabilities: invalid type: map, expected a sequence" + at},
      {"capabilities: []", "missing field `name`"},
      {"name: n\nname: m", "duplicate field `name`"},
      {"name: n\ncapabilities: []\ncapabilities: []", "duplicate field `capabilities`"},
      {"name: n\nversion: 1", "unknown field `version`, expected `name` or `capabilities` at line 2 column 1"},
      {"~", "invalid type: unit value, expected struct AdvisorDetails"},
  });
}

TEST(AdvisorSummary, Reading) {
  auto s = value_of<AdvisorSummary>("start_time: 2024-01-01T00:00:00Z\nend_time: 123\n");
  EXPECT_EQ(s.start_time, "2024-01-01T00:00:00Z");
  EXPECT_EQ(s.end_time, "123");
  EXPECT_EQ(json_of(s),
            "{\n  \"start_time\": \"2024-01-01T00:00:00Z\",\n  \"end_time\": \"123\",\n  \"issues\": []\n}");
  auto with_issue = value_of<AdvisorSummary>(
      "start_time: a\nend_time: true\nissues:\n- {timestamp: t, source: OSV, message: m, severity: ERROR}\n");
  EXPECT_EQ(with_issue.end_time, "true");
  ASSERT_EQ(with_issue.issues.size(), 1u);
  EXPECT_EQ(with_issue.issues[0].source, "OSV");
  expect_reads<AdvisorSummary>({
      {"", "missing field `start_time`"},
      {"end_time: e", "missing field `start_time`"},
      {"start_time: s", "missing field `end_time`"},
      {"start_time: s\nend_time: e\nissues: ~",
       "issues: invalid type: unit value, expected a sequence at line 3 column 9"},
      {"start_time: s\nend_time: e\nissues: [{}]", "issues[0]: missing field `timestamp` at line 3 column 10"},
      {"start_time: s\nstart_time: t", "duplicate field `start_time`"},
      {"start_time: s\nend_time: e\nerrors: []",
       "unknown field `errors`, expected one of `start_time`, `end_time`, `issues` at line 3 column 1"},
      {"[]", "invalid type: sequence, expected struct AdvisorSummary"},
  });
}

TEST(AdvisorConfiguration, Reading) {
  auto empty = value_of<AdvisorConfiguration>("");
  EXPECT_FALSE(empty.skip_excluded);
  EXPECT_FALSE(empty.advisors);
  EXPECT_EQ(json_of(empty), "{\n  \"skip_excluded\": false,\n  \"advisors\": null\n}");
  EXPECT_EQ(json_of(value_of<AdvisorConfiguration>("advisors: {}")),
            "{\n  \"skip_excluded\": false,\n  \"advisors\": {}\n}");
  EXPECT_FALSE(value_of<AdvisorConfiguration>("advisors: ~").advisors);
  // Advisor names in input order, a repeated name keeping its later value;
  // the maps inside the values sorted by key.
  auto c = value_of<AdvisorConfiguration>(
      "skip_excluded: True\nadvisors:\n  OSV: {serverUrl: x}\n  NexusIQ: {zeta: 1, alpha: [1.5, .nan, ~]}\n"
      "  OSV: {b: true, a: 'x'}\n  5: 5\n");
  EXPECT_TRUE(c.skip_excluded);
  EXPECT_EQ(json_of(c),
            "{\n  \"skip_excluded\": true,\n  \"advisors\": {\n    \"OSV\": {\n      \"a\": \"x\",\n      \"b\": true\n"
            "    },\n    \"NexusIQ\": {\n      \"alpha\": [\n        1.5,\n        null,\n        null\n      ],\n"
            "      \"zeta\": 1\n    },\n    \"5\": 5\n  }\n}");
  expect_reads<AdvisorConfiguration>({
      {"skip_excluded:", "skip_excluded: invalid type: unit value, expected a boolean at line 1 column 15"},
      {"skip_excluded: 'true'", "skip_excluded: invalid type: string \"true\", expected a boolean at line 1 column 16"},
      {"skip_excluded: yes", "skip_excluded: invalid type: string \"yes\", expected a boolean at line 1 column 16"},
      {"advisors: [OSV]", "advisors: invalid type: sequence, expected a map at line 1 column 11"},
      {"advisors: {}\nadvisors: {}", "duplicate field `advisors`"},
      {"skipExcluded: true", "unknown field `skipExcluded`, expected `skip_excluded` or `advisors`"},
      {"~", "invalid type: unit value, expected struct AdvisorConfiguration"},
  });
}

const std::string kResult = "{advisor: {name: OSV}, summary: {start_time: s, end_time: e}}";

TEST(AdvisorResult, Reading) {
  auto r = value_of<AdvisorResult>(
      "advisor: {name: VulnerableCode, capabilities: [VULNERABILITIES]}\nsummary: {start_time: s, end_time: e}\n"
      "vulnerabilities:\n- id: CVE-1\n  references: [{url: u, score: 5}]\ndefects: [{id: d, url: u}]\n");
  EXPECT_EQ(r.advisor.name, "VulnerableCode");
  ASSERT_EQ(r.vulnerabilities.size(), 1u);
  EXPECT_EQ(*r.vulnerabilities[0].references[0].score, 5.0);
  ASSERT_EQ(r.defects.size(), 1u);
  auto bare = value_of<AdvisorResult>("advisor: {name: OSV}\nsummary: {start_time: s, end_time: e}\n");
  EXPECT_EQ(json_of(bare),
            "{\n  \"advisor\": {\n    \"name\": \"OSV\",\n    \"capabilities\": null\n  },\n  \"summary\": {\n"
            "    \"start_time\": \"s\",\n    \"end_time\": \"e\",\n    \"issues\": []\n  },\n"
            "  \"vulnerabilities\": [],\n  \"defects\": []\n}");
  expect_reads<AdvisorResult>({
      {"", "missing field `advisor`"},
      {"vulnerabilities: []", "missing field `advisor`"},
      {"advisor: {name: n}", "missing field `summary`"},
      {"advisor:\nsummary: {start_time: s, end_time: e}", "advisor: missing field `name` at line 1 column 9"},
      {"advisor: null", "advisor: invalid type: unit value, expected struct AdvisorDetails at line 1 column 10"},
      {"advisor: {name: n}\nsummary: 5",
       "summary: invalid type: integer `5`, expected struct AdvisorSummary at line 2 column 10"},
      {"advisor: {name: n}\nsummary: {start_time: s, end_time: e}\ndefects: {}",
       "defects: invalid type: map, expected a sequence at line 3 column 10"},
      {"advisor: {name: n}\nsummary: {start_time: s, end_time: e}\nvulnerabilities: [{id: v}]",
       "vulnerabilities[0]: missing field `references` at line 3 column 19"},
      {"advisor: {name: n}\nadvisor: {name: n}", "duplicate field `advisor`"},
      {"advisor: {name: n}\ndefect: []",
       "unknown field `defect`, expected one of `advisor`, `summary`, `vulnerabilities`, `defects` at line 2 column 1"},
      {"~", "invalid type: unit value, expected struct AdvisorResult"},
  });
}

struct Results {
  AdvisorResults results;
  static constexpr std::string_view kName = "Results";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{Field<&Results::results>{"results", Defaulted}}; }
};

TEST(AdvisorResults, IdentifierKeyedMap) {
  auto r = value_of<Results>("results:\n  'Maven:group:artifact:1.0': [" + kResult +
                             "]\n  ':::': []\n"
                             "  'NPM::x:1': [" +
                             kResult + "]\n  'Maven:group:artifact:1.0': [" + kResult + ", " + kResult + "]\n");
  ASSERT_EQ(r.results.size(), 3u);
  std::vector<std::string> keys;
  for (const auto& [id, list] : r.results) keys.emplace_back(id.text());
  EXPECT_EQ(keys, (std::vector<std::string>{"Maven:group:artifact:1.0", ":::", "NPM::x:1"}));
  // The later list replaces the earlier one whole.
  EXPECT_EQ(r.results.begin()->second.size(), 2u);
  EXPECT_EQ(json_of(value_of<Results>("results:\n  ':::': []\n")), "{\n  \"results\": {\n    \":::\": []\n  }\n}");
  EXPECT_EQ(json_of(value_of<Results>("results:\n")), "{\n  \"results\": {}\n}");
  const std::string bad_id = "Field 'identifier' is invalid: must be in the format 'type:namespace:name:version'";
  expect_reads<Results>({
      {"results: ~", "results: invalid type: unit value, expected a map at line 1 column 10"},
      {"results: []", "results: invalid type: sequence, expected a map at line 1 column 10"},
      {"results:\n  Maven:group:artifact: []\n", "results: " + bad_id + " at line 2 column 3"},
      {"results:\n  a:b:c:d: []\n  Maven:group:artifact:1.0:x: []\n", "results: " + bad_id + " at line 2 column 3"},
      {"results:\n  [a]: []\n", "results: invalid type: sequence, expected a string at line 2 column 3"},
      {"results:\n  a:b:c:d: ~\n",
       "results.a:b:c:d: invalid type: unit value, expected a sequence at line 2 column 12"},
      {"results:\n  a:b:c:d:\n  - advisor: {name: n}\n",
       "results.a:b:c:d[0]: missing field `summary` at line 3 column 5"},
  });
}

}  // namespace
}  // namespace zavlek
