// The advisor and evaluator runs: the run protocol's order of errors and
// their positions, and both runs' output in the shape the Python writer
// gives them (map-shaped, named by their holder's field). Their JSON text is
// that of the test documents rir_result/advisor-evaluator-runs.yml and
// rir_result/non_finite/advisor-evaluator-runs.yml.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "models/rir/advisor_run.h"
#include "models/rir/evaluator_run.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::Field;
using models::Optional;
using models::UnknownKeyPolicy;
using namespace models::rir;
using testing::expect_reads;
using testing::json_of;
using testing::read_error;
using testing::Row;
using testing::value_of;

// Holds the two runs the way the result document does: optional fields,
// unknown keys passed over.
struct Runs {
  std::optional<AdvisorRun> advisor;
  std::optional<EvaluatorRun> evaluator;
  static constexpr std::string_view kName = "Runs";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return models::Fields{Field<&Runs::advisor>{"advisor", Optional}, Field<&Runs::evaluator>{"evaluator", Optional}};
  }
};

// Renders what the Python writer builds, in Python's notation: a record as
// `Class(key=value, ...)`, a map named by a hint as `Hint(key=value, ...)`
// (an Object of that class), a map without one as a dict, floats with their
// non-finite values kept.
class ShapeWriter {
 public:
  bool null() { return put("None"); }
  bool boolean(bool b) { return put(b ? "True" : "False"); }
  bool u64(std::uint64_t v) { return put(std::to_string(v)); }
  bool i64(std::int64_t v) { return put(std::to_string(v)); }
  bool f64(double v) {
    if (std::isnan(v)) return put("nan");
    if (std::isinf(v)) return put(v > 0 ? "inf" : "-inf");
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    std::string s(buf, end);
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return put(s);
  }
  bool str(std::string_view v) { return put(quoted(v)); }
  bool begin_struct(const RecordInfo& info) { return open(std::string(info.name) + "(", ")", true); }
  bool field(const RecordInfo& info, std::size_t i) { return item(std::string(info.keys[i]) + "="); }
  bool end_struct(const RecordInfo&) { return close(); }
  bool begin_map(std::string_view hint, std::size_t) {
    return hint.empty() ? open("{", "}", false) : open(std::string(hint) + "(", ")", true);
  }
  bool key(std::string_view k) { return item(stack_.back().named ? std::string(k) + "=" : quoted(k) + ": "); }
  bool end_map() { return close(); }
  bool begin_seq(std::size_t) { return open("[", "]", false); }
  bool element() { return item(""); }
  bool end_seq() { return close(); }
  bool fail(std::string_view message) {
    out_ += "<fail: " + std::string(message) + ">";
    return false;
  }
  const std::string& text() const { return out_; }

 private:
  // Built by appending: g++ 12 warns falsely (-Wrestrict) of "'" + text
  // once inlined.
  static std::string quoted(std::string_view v) {
    std::string s(1, '\'');
    s += v;
    s += '\'';
    return s;
  }
  struct Level {
    std::string close;
    bool named;
    bool first = true;
  };
  bool put(const std::string& s) {
    out_ += s;
    return true;
  }
  bool open(const std::string& s, const char* close, bool named) {
    out_ += s;
    stack_.push_back({close, named});
    return true;
  }
  bool item(const std::string& prefix) {
    if (!stack_.back().first) out_ += ", ";
    stack_.back().first = false;
    out_ += prefix;
    return true;
  }
  bool close() {
    out_ += stack_.back().close;
    stack_.pop_back();
    return true;
  }
  std::string out_;
  std::vector<Level> stack_;
};

template <class T>
std::string shape_of(const T& v) {
  ShapeWriter w;
  EXPECT_TRUE(models::write(w, v, models::Codec<T>::hint));
  return w.text();
}

const std::string kEnv =
    "  environment: {rir_version: '1', build_jdk: j, java_version: '17', os: Linux, processors: 8, "
    "max_memory: 1024}\n";
const std::string kHeader = "  start_time: '2024-01-01T00:00:00Z'\n  end_time: 2024-01-01T00:01:00Z\n" + kEnv;

std::string advisor(const std::string& body) { return "advisor:\n" + body; }
std::string evaluator(const std::string& body) { return "evaluator:\n" + body; }

// Errors without a position of their own take the run mapping's.
const std::string kAtRun = " at line 2 column 3";

TEST(AdvisorRun, ErrorOrderAndPositions) {
  expect_reads<Runs>({
      {advisor("  config: {}\n" + kHeader), "<ok>"},
      // Own fields are settled before the header is looked at.
      {advisor("  provider_issues: []\n"), "advisor: missing field `config`" + kAtRun},
      {advisor("  start_time: 1\n  start_time: 2\n"), "advisor: missing field `config`" + kAtRun},
      {advisor("  config: {}\n"), "advisor: missing field `start_time`" + kAtRun},
      {advisor("  config: {}\n  start_time: s\n"), "advisor: missing field `end_time`" + kAtRun},
      {advisor("  config: {}\n  start_time: s\n  end_time: e\n"), "advisor: missing field `environment`" + kAtRun},
      // A repeated own key fails at once, before its value and before any
      // missing field; it takes the run's position, not the key's.
      {advisor("  config: {}\n  config: {}\n"), "advisor: duplicate field `config`" + kAtRun},
      {advisor("  config: {}\n  config: [x\n"), "advisor: duplicate field `config`" + kAtRun},
      {advisor("  results: {}\n  provider_issues: []\n  results: ~\n"), "advisor: duplicate field `results`" + kAtRun},
      {advisor("  provider_issues: []\n  provider_issues: []\n" + kHeader + "  config: {}\n"),
       "advisor: duplicate field `provider_issues`" + kAtRun},
      // Errors inside own values come first, with their own path and position.
      {advisor("  results: x\n"), "advisor.results: invalid type: string \"x\", expected a map at line 2 column 12"},
      {advisor("  provider_issues:\n"), "advisor: missing field `config`" + kAtRun},
      {advisor("  provider_issues: null\n  config: {}\n" + kHeader),
       "advisor.provider_issues: invalid type: unit value, expected a sequence at line 2 column 20"},
      {advisor("  config: {skip_excluded: 1}\n"),
       "advisor.config.skip_excluded: invalid type: integer `1`, expected a boolean at line 2 column 27"},
      {advisor("  config:\n    advisors: ~\n    extra: 1\n"),
       "advisor.config: unknown field `extra`, expected `skip_excluded` or `advisors` at line 4 column 5"},
      {advisor("  results:\n    a:b:c: []\n"),
       "advisor.results: Field 'identifier' is invalid: must be in the format 'type:namespace:name:version' at "
       "line 3 column 5"},
      {advisor("  config: {}\n" + kHeader + "  results:\n    'a:b:c:d':\n    - advisor: {name: x}\n"),
       "advisor.results.a:b:c:d[0]: missing field `summary` at line 8 column 7"},
      // The header: value errors and repeats in text order, then what is missing.
      {advisor("  config: {}\n  start_time: 123\n  end_time: e\n" + kEnv),
       "advisor: invalid type: integer `123`, expected a string" + kAtRun},
      {advisor("  config: {}\n  start_time:\n  end_time: e\n" + kEnv),
       "advisor: invalid type: unit value, expected a string" + kAtRun},
      {advisor("  config: {}\n  start_time: true\n"),
       "advisor: invalid type: boolean `true`, expected a string" + kAtRun},
      {advisor("  config: {}\n  start_time: 1.5\n  start_time: s\n"),
       "advisor: invalid type: floating point `1.5`, expected a string" + kAtRun},
      {advisor("  config: {}\n  start_time: s\n  start_time: 1.5\n"), "advisor: duplicate field `start_time`" + kAtRun},
      {advisor("  config: {}\n" + kHeader + "  environment: {}\n"), "advisor: duplicate field `environment`" + kAtRun},
      {advisor("  config: {}\n  start_time: s\n  end_time: e\n  environment: {rir_version: 1}\n"),
       "advisor: invalid type: integer `1`, expected a string" + kAtRun},
      // Keys of no meaning are buffered and dropped, but must be bufferable.
      {advisor("  config: {}\n" + kHeader + "  extra: {a: [1, {b: c}], d: &x e}\n  extra: *x\n  Config: 1\n"), "<ok>"},
      {advisor("  config: {}\n" + kHeader + "  extra: [1, !local x]\n"),
       "advisor.extra[1]: untagged and internally tagged enums do not support enum input at line 6 column 14"},
      {advisor("  extra: !local x\n"),
       "advisor.extra: untagged and internally tagged enums do not support enum input at line 2 column 10"},
      {advisor("  [k]: v\n  config: {}\n"),
       "advisor: invalid type: sequence, expected field identifier at line 2 column 3"},
      {advisor("  {k: v}: v\n"), "advisor: invalid type: map, expected field identifier at line 2 column 3"},
      // The run value itself.
      {"advisor:", "<ok>"},
      {"advisor: ~", "<ok>"},
      {"advisor: NULL", "<ok>"},
      {"advisor: !!null null", "<ok>"},
      {"advisor: !x", "advisor: missing field `config` at line 1 column 10"},
      {"advisor: {}", "advisor: missing field `config` at line 1 column 10"},
      {"advisor: ''", "advisor: invalid type: string \"\", expected struct AdvisorRun at line 1 column 10"},
      {"advisor: [a]", "advisor: invalid type: sequence, expected struct AdvisorRun at line 1 column 10"},
      {"advisor: 5", "advisor: invalid type: integer `5`, expected struct AdvisorRun at line 1 column 10"},
      {"advisor: ~\nadvisor: ~", "duplicate field `advisor`"},
      // A key with a local tag is dropped where the holder skips it, but
      // fails a run, which buffers it.
      {"x: !local {a: !b c}\n" + advisor("  config: {}\n" + kHeader), "<ok>"},
  });
  // Nesting inside a collected value counts against the budget.
  std::string deep = advisor("  config: {}\n" + kHeader + "  extra: " + std::string(130, '[') + std::string(130, ']'));
  EXPECT_EQ(read_error<Runs>(deep).rfind("recursion limit exceeded", 0), 0u) << read_error<Runs>(deep);
}

TEST(AdvisorRun, HeaderAnywhereAndUnknownKeysLeaveNoTrace) {
  auto first = value_of<Runs>(advisor(kHeader + "  config: {skip_excluded: true}\n"));
  auto last = value_of<Runs>(advisor("  config: {skip_excluded: true}\n  comment: {any: [thing]}\n" + kHeader));
  ASSERT_TRUE(first.advisor);
  ASSERT_TRUE(last.advisor);
  EXPECT_EQ(json_of(first), json_of(last));
  EXPECT_EQ(shape_of(first), shape_of(last));
  EXPECT_EQ(json_of(first).find("comment"), std::string::npos);
  EXPECT_EQ(last.advisor->header.start_time, "2024-01-01T00:00:00Z");
  EXPECT_EQ(last.advisor->header.end_time, "2024-01-01T00:01:00Z");
  EXPECT_EQ(last.advisor->header.environment.os, "Linux");
  EXPECT_TRUE(models::value_equal(*first.advisor, *last.advisor));
}

TEST(EvaluatorRun, ErrorOrderAndPositions) {
  expect_reads<Runs>({
      {evaluator(kHeader), "<ok>"},
      {"evaluator: {}", "evaluator: missing field `start_time` at line 1 column 12"},
      {"evaluator: !tag", "evaluator: missing field `start_time` at line 1 column 12"},
      {"evaluator: '~'", "evaluator: invalid type: string \"~\", expected struct EvaluatorRun at line 1 column 12"},
      {"evaluator: [a]", "evaluator: invalid type: sequence, expected struct EvaluatorRun at line 1 column 12"},
      {evaluator("  violations: []\n  end_time: e\n"), "evaluator: missing field `start_time`" + kAtRun},
      {evaluator("  violations: []\n  violations: []\n"), "evaluator: duplicate field `violations`" + kAtRun},
      {evaluator("  violations: x\n"),
       "evaluator.violations: invalid type: string \"x\", expected a sequence at line 2 column 15"},
      {evaluator("  violations: ~\n"),
       "evaluator.violations: invalid type: unit value, expected a sequence at line 2 column 15"},
      {evaluator(
           "  violations:\n  - rule: r\n    severity: HINT\n    message: m\n    how_to_fix: h\n  -\n  - rule: x\n"),
       "evaluator.violations[1]: missing field `rule` at line 7 column 4"},
      {evaluator("  violations:\n  - {rule: a, severity: HINT, message: m, how_to_fix: h}\n"
                 "  - {rule: b, severity: HINT, message: m, how_to_fix: h}\n  - rule: c\n    message: m\n"),
       "evaluator.violations[2]: missing field `severity` at line 5 column 5"},
      {evaluator("  violations:\n  - rule: c\n    severity: high\n    message: m\n    how_to_fix: h\n"),
       "evaluator.violations[0]: invalid Severity value: high at line 3 column 5"},
      {evaluator("  violations:\n  - null\n"),
       "evaluator.violations[0]: invalid type: unit value, expected struct RuleViolation at line 3 column 5"},
      // A violation's error comes before the missing header.
      {evaluator("  violations: [{rule: r}]\n"),
       "evaluator.violations[0]: missing field `severity` at line 2 column 16"},
      {evaluator(kHeader + "  start_time: again\n"), "evaluator: duplicate field `start_time`" + kAtRun},
      {evaluator("  start_time: 2024\n  end_time: e\n" + kEnv),
       "evaluator: invalid type: integer `2024`, expected a string" + kAtRun},
      {"evaluator: ~\nevaluator:\n  violations: []\n", "duplicate field `evaluator`"},
  });
}

TEST(EvaluatorRun, OnlyTheHeader) {
  auto runs = value_of<Runs>(evaluator(kHeader));
  ASSERT_TRUE(runs.evaluator);
  EXPECT_TRUE(runs.evaluator->violations.empty());
  EXPECT_FALSE(runs.advisor);
  EXPECT_EQ(json_of(runs),
            "{\n  \"advisor\": null,\n  \"evaluator\": {\n    \"start_time\": \"2024-01-01T00:00:00Z\",\n"
            "    \"end_time\": \"2024-01-01T00:01:00Z\",\n    \"environment\": {\n      \"rir_version\": \"1\",\n"
            "      \"build_jdk\": \"j\",\n      \"java_version\": \"17\",\n      \"os\": \"Linux\",\n"
            "      \"processors\": 8,\n      \"max_memory\": 1024,\n      \"variables\": {}\n    },\n"
            "    \"violations\": []\n  }\n}");
  EXPECT_EQ(shape_of(runs),
            "Runs(advisor=None, evaluator=EvaluatorRun(start_time='2024-01-01T00:00:00Z', "
            "end_time='2024-01-01T00:01:00Z', environment=Environment(rir_version='1', build_jdk='j', "
            "java_version='17', os='Linux', processors=8, max_memory=1024, variables={}), violations=[]))");
}

// Both runs complete, non-finite scores among them: the test document
// rir_result/non_finite/advisor-evaluator-runs.yml, whose JSON text is its
// expected text. Read as `Runs`, the document's other keys are passed over.
Runs both_runs() {
  return value_of<Runs>(testing::file_text(std::filesystem::path(__FILE__).parent_path() /
                                           "documents/rir_result/non_finite/advisor-evaluator-runs.yml"));
}

TEST(Runs, PythonShape) {
  auto runs = both_runs();
  ASSERT_TRUE(runs.advisor && runs.evaluator);
  // Runs are Objects of their own class through their field's hint; the
  // results map and the free-form maps are dicts; non-finite scores stay
  // floats.
  EXPECT_EQ(
      shape_of(runs),
      "Runs(advisor=AdvisorRun(start_time='2024-05-01T10:00:00Z', end_time='2024-05-01T10:05:00Z', "
      "environment=Environment(rir_version='1', build_jdk='j', java_version='17', os='Linux', processors=8, "
      "max_memory=1024, variables={'JAVA_HOME': '/opt/java'}), "
      "config=AdvisorConfiguration(skip_excluded=True, advisors={'OSV': {'serverUrl': 'https://osv.example'}}), "
      "provider_issues=[Issue(timestamp='t', source='OSV', message='timeout', severity='WARNING', "
      "affected_path=None)], "
      "results={'NPM::lodash:4.17.20': [AdvisorResult(advisor=AdvisorDetails(name='OSV', "
      "capabilities=['VULNERABILITIES']), summary=AdvisorSummary(start_time='a', end_time='b', issues=[]), "
      "vulnerabilities=[Vulnerability(id='CVE-2021-23337', summary='Command injection', description=None, "
      "references=[VulnerabilityReference(url='https://nvd/1', scoring_system='CVSS:3.1', severity='HIGH', "
      "score=7.2, vector='AV:N'), VulnerabilityReference(url='https://nvd/2', scoring_system=None, severity=None, "
      "score=nan, vector=None), VulnerabilityReference(url='https://nvd/3', scoring_system=None, severity=None, "
      "score=-inf, vector=None), VulnerabilityReference(url='https://nvd/4', scoring_system=None, severity=None, "
      "score=9.0, vector=None)], first_fixed_versions=['4.17.21'])], defects=[])], "
      "'Maven:org.x:y:1.0': [AdvisorResult(advisor=AdvisorDetails(name='GitHubDefects', capabilities=['DEFECTS']), "
      "summary=AdvisorSummary(start_time='a', end_time='b', issues=[]), vulnerabilities=[], "
      "defects=[Defect(id='42', url='https://gh/42', title=None, state='open', severity=None, description=None, "
      "creation_time=None, modification_time=None, closing_time=None, fix_release_version=None, "
      "fix_release_url=None, labels={'bug': 'yes'})])]}), "
      "evaluator=EvaluatorRun(start_time='s', end_time='e', environment=Environment(rir_version='r', "
      "build_jdk='b', java_version='j', os='o', processors=1, max_memory=2, variables={}), "
      "violations=[RuleViolation(rule='COPYLEFT', pkg='Maven:org.x:y:1.0', license='GPL-2.0-only', "
      "license_sources=['DETECTED'], severity='ERROR', message='GPL found.\nCheck \"the\" tree.\n', "
      "how_to_fix='Remove it.')]))");
  // Without a holder's hint a run is a plain map.
  ShapeWriter w;
  ASSERT_TRUE(models::write(w, *runs.evaluator));
  EXPECT_EQ(w.text().substr(0, 16), "{'start_time': '");
}

}  // namespace
}  // namespace zavlek
