// The shared value records and the run protocol.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "json/json_writer.h"
#include "models/rir/base_run.h"
#include "models/rir/hash.h"
#include "models/rir/identifier.h"
#include "models/rir/issue.h"
#include "models/rir/package_manager_configuration.h"
#include "models/rir/processed_declared_license.h"
#include "models/rir/remote_artifact.h"
#include "models/rir/text_location.h"
#include "models/rir/vcs_info.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::Defaulted;
using models::Field;
using models::Flattened;
using models::Optional;
using models::OrderedMap;
using models::OrderedSet;
using models::Required;
using models::Text;
using models::UnknownKeyPolicy;
using namespace models::rir;
using testing::BufferedCodec;
using testing::read_error;
using testing::value_of;

using testing::json_of;

template <class T>
struct Buffered {
  T v{};
  static constexpr std::string_view kName = "Buffered";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{Field<&Buffered::v, BufferedCodec<T>>{"v", Required}}; }
};

TEST(VcsType, KnownSpellingsKeepTheirCase) {
  for (const char* known : {"hg", "git", "svn", "repo", "github", "gitlab", "gitrepo", "git-repo", "mercurial",
                            "subversion", "Git", "GIT", "SVN", "Mercurial", "Git-Repo"})
    EXPECT_EQ(VcsType::create(known).value, known);
  for (const char* unknown : {"", "cvs", "Git2", "git ", "git_repo", "gït", "\xc3\x87it"})
    EXPECT_EQ(VcsType::create(unknown).value, "") << unknown;
}

TEST(VcsInfo, Direct) {
  auto v = value_of<VcsInfo>("revision: 1234\ntype: ~\nextra: {nested: [1, 2]}\n");
  EXPECT_EQ(v.type.value, "");
  EXPECT_EQ(v.revision, "1234");
  EXPECT_EQ(value_of<VcsInfo>("type: Git\nrevision: r\n").type.value, "Git");
  EXPECT_EQ(json_of(value_of<VcsInfo>("revision: r\n")),
            "{\n  \"type\": \"\",\n  \"url\": \"\",\n  \"revision\": \"r\",\n  \"path\": \"\"\n}");
  EXPECT_EQ(read_error<VcsInfo>(""), "missing field `revision`");
  EXPECT_EQ(read_error<VcsInfo>("[a]"), "invalid type: sequence, expected struct VcsInfo");
  EXPECT_EQ(read_error<VcsInfo>("url: a\nurl: [b\n"), "duplicate field `url`");
}

TEST(VcsInfo, Buffered) {
  EXPECT_EQ(value_of<Buffered<VcsInfo>>("v: [git, u, r]").v.url, "u");
  EXPECT_EQ(value_of<Buffered<VcsInfo>>("v: {2: r, 0: git}").v.type.value, "git");
  EXPECT_EQ(read_error<Buffered<VcsInfo>>("v: {revision: 1234}"), "invalid type: integer `1234`, expected a string");
  EXPECT_EQ(read_error<Buffered<VcsInfo>>("v: {type: ~, revision: r}"), "invalid type: unit value, expected a string");
  EXPECT_EQ(read_error<Buffered<VcsInfo>>("v:"), "invalid type: unit value, expected struct VcsInfo");
  EXPECT_EQ(read_error<Buffered<VcsInfo>>("v: [a]"), "invalid length 2, expected struct VcsInfo with 4 elements");
  EXPECT_EQ(read_error<Buffered<VcsInfo>>("v: [a, b, c, d, e, f]"),
            "invalid length 6, expected 4 elements in sequence");
}

TEST(Hash, CanonicalAlgorithm) {
  struct Row {
    const char* in;
    const char* out;
  };
  for (const Row& row :
       {Row{"MD5", "MD5"}, Row{"SHA1", "SHA1"}, Row{"SHA-1", "SHA1"}, Row{"SHA256", "SHA256"}, Row{"SHA-256", "SHA256"},
        Row{"SHA384", "SHA384"}, Row{"SHA-384", "SHA384"}, Row{"SHA512", "SHA512"}, Row{"SHA-512", "SHA512"},
        Row{"SHA1GIT", "SHA1GIT"}, Row{"SHA-1-GIT", "SHA1GIT"}, Row{"SHA1-GIT", "SHA1GIT"}, Row{"SWHID", "SHA1GIT"},
        Row{"sha256", "UNKNOWN"}, Row{"Sha-256", "UNKNOWN"}, Row{"MD5 ", "UNKNOWN"}, Row{"", "UNKNOWN"}})
    EXPECT_EQ(canonical_algorithm(row.in), row.out) << row.in;
}

TEST(Hash, Reading) {
  EXPECT_EQ(value_of<Hash>("value: abc\nalgorithm: SHA-256\n").algorithm, "SHA256");
  EXPECT_EQ(value_of<Hash>("value: abc\nalgorithm: 1\nsize: [1]\n").algorithm, "UNKNOWN");
  EXPECT_EQ(read_error<Hash>("algorithm: MD5"), "missing field `value`");
  EXPECT_EQ(read_error<Hash>("{}"), "missing field `value`");
  EXPECT_EQ(read_error<Hash>(""), "missing field `value`");
  EXPECT_EQ(read_error<Hash>("value: a"), "missing field `algorithm`");
  auto b = value_of<Buffered<Hash>>("v: [abc, SHA-1]").v;
  EXPECT_EQ(b.value, "abc");
  EXPECT_EQ(b.algorithm, "SHA1");
  EXPECT_EQ(read_error<Buffered<Hash>>("v: [abc]"), "invalid length 1, expected struct Hash with 2 elements");
  EXPECT_EQ(read_error<Buffered<Hash>>("v: []"), "invalid length 0, expected struct Hash with 2 elements");
  EXPECT_EQ(read_error<Buffered<Hash>>("v: [a, b, c]"), "invalid length 3, expected 2 elements in sequence");
  EXPECT_EQ(read_error<Buffered<Hash>>("v: {value: a, algorithm: 1}"), "invalid type: integer `1`, expected a string");
}

TEST(RemoteArtifact, Reading) {
  auto empty = value_of<RemoteArtifact>("");
  EXPECT_EQ(empty.url, "");
  EXPECT_FALSE(empty.hash);
  EXPECT_EQ(json_of(empty), "{\n  \"url\": \"\",\n  \"hash\": null\n}");
  for (const char* none : {"hash: ~", "hash: null", "hash:"}) EXPECT_FALSE(value_of<RemoteArtifact>(none).hash);
  EXPECT_EQ(read_error<RemoteArtifact>("hash: {}"), "hash: missing field `value` at line 1 column 7");
  EXPECT_EQ(read_error<RemoteArtifact>("- a"), "invalid type: sequence, expected struct RemoteArtifact");
  EXPECT_EQ(value_of<RemoteArtifact>("url: u\nsize: 5\ncomment: [x]\n").url, "u");
  EXPECT_EQ(json_of(value_of<RemoteArtifact>("url: u\nhash: {value: v, algorithm: SHA-512}\n")),
            "{\n  \"url\": \"u\",\n  \"hash\": {\n    \"value\": \"v\",\n    \"algorithm\": \"SHA512\"\n  }\n}");
  EXPECT_FALSE(value_of<Buffered<RemoteArtifact>>("v: []").v.hash);
  EXPECT_EQ(value_of<Buffered<RemoteArtifact>>("v: [u, [a, MD5]]").v.hash->algorithm, "MD5");
  EXPECT_FALSE(value_of<Buffered<RemoteArtifact>>("v: [u, ~]").v.hash);
  EXPECT_EQ(read_error<Buffered<RemoteArtifact>>("v: [u, ~, x]"), "invalid length 3, expected 2 elements in sequence");
  EXPECT_EQ(read_error<Buffered<RemoteArtifact>>("v: ~"), "invalid type: unit value, expected struct RemoteArtifact");
}

struct Issues {
  std::vector<Issue> issues;
  OrderedMap<Identifier, std::vector<Issue>> by_id;
  std::optional<Issue> one;
  static constexpr std::string_view kName = "Issues";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{Field<&Issues::issues>{"issues", Defaulted}, Field<&Issues::by_id>{"by_id", Defaulted},
                          Field<&Issues::one>{"one", Optional}};
  }
};

TEST(Issue, Reading) {
  auto i = value_of<Issue>("timestamp: 123\nsource: s\nmessage:\nseverity: 2\n");
  EXPECT_EQ(i.timestamp, "123");
  EXPECT_EQ(i.message, "");
  EXPECT_EQ(i.severity, Severity::WARNING);
  EXPECT_FALSE(i.affected_path);
  EXPECT_EQ(json_of(i),
            "{\n  \"timestamp\": \"123\",\n  \"source\": \"s\",\n  \"message\": \"\",\n  \"severity\": \"WARNING\",\n"
            "  \"affected_path\": null\n}");
  EXPECT_EQ(read_error<Issue>("timestamp: t\nmessage: m\n"), "missing field `source`");
  EXPECT_EQ(read_error<Issue>("timestamp: t\ntimestamp: [\n"), "duplicate field `timestamp`");
  EXPECT_EQ(read_error<Issue>("affected_path: ~\naffected_path: x\n"), "duplicate field `affected_path`");
  EXPECT_EQ(read_error<Issue>("title: t\n"),
            "unknown field `title`, expected one of `timestamp`, `source`, `message`, `severity`, `affected_path`");
  EXPECT_EQ(read_error<Issue>("\ntimestamp: t\nsource: s\nmessage: m\nseverity: FATAL\n"),
            "invalid Severity value: FATAL at line 2 column 1");
  EXPECT_EQ(read_error<Issue>("~"), "invalid type: unit value, expected struct Issue");

  auto all = value_of<Issues>(
      "issues:\nby_id:\n  a:b:c:d: [{timestamp: t, source: s, message: m, severity: 1}]\n"
      "  a:b:c:d: []\none:\n");
  EXPECT_TRUE(all.issues.empty());
  ASSERT_EQ(all.by_id.size(), 1u);
  EXPECT_TRUE(all.by_id.begin()->second.empty());
  EXPECT_FALSE(all.one);
  EXPECT_EQ(read_error<Issues>("issues: ~"),
            "issues: invalid type: unit value, expected a sequence at line 1 column 9");
  EXPECT_EQ(read_error<Issues>("by_id: ~"), "by_id: invalid type: unit value, expected a map at line 1 column 8");
  EXPECT_EQ(read_error<Issues>("by_id:\n  a:b:c:d:\n    - {timestamp: t}\n"),
            "by_id.a:b:c:d[0]: missing field `source` at line 3 column 7");
}

TEST(TextLocation, Reading) {
  auto t = value_of<TextLocation>("path: p\nstart_line: 4294967295\nend_line: 0\n");
  EXPECT_EQ(t.start_line, 4294967295u);
  EXPECT_EQ(json_of(t), "{\n  \"path\": \"p\",\n  \"start_line\": 4294967295,\n  \"end_line\": 0\n}");
  EXPECT_EQ(read_error<TextLocation>("path: p\nstart_line: '5'\n"),
            "start_line: invalid type: string \"5\", expected u32 at line 2 column 13");
  EXPECT_EQ(read_error<TextLocation>("path: p\nstart_line: -1\n"),
            "start_line: invalid type: integer `-1`, expected u32 at line 2 column 13");
  EXPECT_EQ(read_error<TextLocation>("path: p\nstart_line: 4294967296\n"),
            "start_line: invalid value: integer `4294967296`, expected u32 at line 2 column 13");
  EXPECT_EQ(read_error<TextLocation>(""), "missing field `path`");
  OrderedSet<TextLocation> set;
  EXPECT_TRUE(set.insert(t));
  EXPECT_FALSE(set.insert(t));
  t.end_line = 1;
  EXPECT_TRUE(set.insert(t));
}

TEST(ProcessedDeclaredLicense, Reading) {
  auto empty = value_of<ProcessedDeclaredLicense>("{}");
  EXPECT_EQ(json_of(empty), "{\n  \"spdx_expression\": null,\n  \"mapped\": {},\n  \"unmapped\": []\n}");
  EXPECT_EQ(value_of<ProcessedDeclaredLicense>("unmapped: [a, b, a]").unmapped.size(), 2u);
  EXPECT_EQ(
      *value_of<ProcessedDeclaredLicense>("mapped: {Apache 2: Apache-2.0, Apache 2: MIT}").mapped.find("Apache 2"),
      "MIT");
  EXPECT_EQ(*value_of<ProcessedDeclaredLicense>("spdx_expression: \"~\"").spdx_expression, "~");
  EXPECT_FALSE(value_of<ProcessedDeclaredLicense>("spdx_expression: ~").spdx_expression);
  EXPECT_EQ(*value_of<ProcessedDeclaredLicense>("unmapped: [~]").unmapped.begin(), "~");
  EXPECT_EQ(read_error<ProcessedDeclaredLicense>("mapped: ~"),
            "mapped: invalid type: unit value, expected a map at line 1 column 9");
  EXPECT_EQ(read_error<ProcessedDeclaredLicense>("spdx: x"),
            "unknown field `spdx`, expected one of `spdx_expression`, `mapped`, `unmapped`");
}

// A run with two own fields, the first required.
struct TestRun {
  BaseRun header;
  Text config;
  std::optional<Text> result;
  static constexpr std::string_view kName = "TestRun";
  static constexpr auto fields() {
    return models::Fields{Flattened<&TestRun::header>{}, Field<&TestRun::config>{"config", Required},
                          Field<&TestRun::result>{"result", Optional}};
  }
};

struct Holder {
  std::optional<TestRun> run;
  static constexpr std::string_view kName = "Holder";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{Field<&Holder::run>{"run", Optional}}; }
};

const std::string kEnv =
    "  environment: {rir_version: '1', build_jdk: j, java_version: '17', os: l, processors: 8, "
    "max_memory: 1024}\n";

std::string run_text(const std::string& body) { return "\nrun:\n  config: c\n" + body; }

TEST(Run, Protocol) {
  std::string header = "  start_time: s\n  end_time: e\n" + kEnv;
  auto h = value_of<Holder>(run_text(header + "  comment: x\n  start_tme: y\n  0: z\n"));
  ASSERT_TRUE(h.run);
  EXPECT_EQ(h.run->header.start_time, "s");
  EXPECT_EQ(h.run->header.environment.processors, 8u);
  EXPECT_EQ(json_of(*h.run),
            "{\n  \"start_time\": \"s\",\n  \"end_time\": \"e\",\n  \"environment\": {\n    \"rir_version\": \"1\",\n"
            "    \"build_jdk\": \"j\",\n    \"java_version\": \"17\",\n    \"os\": \"l\",\n    \"processors\": 8,\n"
            "    \"max_memory\": 1024,\n    \"variables\": {}\n  },\n  \"config\": \"c\",\n  \"result\": null\n}");
  struct Row {
    std::string text;
    std::string expected;
  };
  const std::string at_run = " at line 3 column 3";
  for (const Row& row : std::vector<Row>{
           // Own fields first, then the header.
           {"\nrun:\n  comment: x\n", "run: missing field `config` at line 3 column 3"},
           {run_text("  end_time: e\n"), "run: missing field `start_time`" + at_run},
           {run_text("  start_time: 2024\n  end_time: e\n" + kEnv),
            "run: invalid type: integer `2024`, expected a string" + at_run},
           {run_text("  start_time: 2024-01-01T00:00:00Z\n  end_time: e\n" + kEnv), "<ok>"},
           {run_text("  start_time: a\n  start_time: b\n  end_time: e\n" + kEnv),
            "run: duplicate field `start_time`" + at_run},
           {run_text("  config: d\n"), "run: duplicate field `config`" + at_run},
           {run_text("  start_time: s\n  end_time: e\n  environment:\n"),
            "run: invalid type: unit value, expected struct Environment" + at_run},
           {run_text("  start_time: s\n  end_time: e\n  environment: {rir_version: '1'}\n"),
            "run: missing field `build_jdk`" + at_run},
           {run_text(
                "  start_time: s\n  end_time: e\n  environment: {rir_version: '1', build_jdk: j, java_version: 17, "
                "os: l, processors: 8, max_memory: 1}\n"),
            "run: invalid type: integer `17`, expected a string" + at_run},
           {run_text("  start_time: s\n  end_time: e\n  environment: {rir_version: '1', build_jdk: j, java_version: "
                     "17.0.9, os: l, processors: -1, max_memory: 1}\n"),
            "run: invalid value: integer `-1`, expected u32" + at_run},
           {run_text("  start_time: s\n  end_time: e\n  environment: {rir_version: '1', build_jdk: j, java_version: "
                     "'1', os: l, processors: '8', max_memory: 1}\n"),
            "run: invalid type: string \"8\", expected u32" + at_run},
           {run_text("  start_time: s\n  end_time: e\n  environment: {rir_version: '1', build_jdk: j, java_version: "
                     "'1', os: l, processors: 4294967295, max_memory: -1}\n"),
            "run: invalid value: integer `-1`, expected u64" + at_run},
           {run_text("  start_time: s\n  end_time: e\n  environment: {0: '1', build_jdk: j, java_version: '1', os: l, "
                     "processors: 1, max_memory: 1, 9: x, user: y, variables: {PATH: a, PATH: b}}\n"),
            "<ok>"},
           {run_text("  start_time: s\n  end_time: e\n  environment: {rir_version: '1', build_jdk: j, java_version: "
                     "'1', os: l, processors: 1, max_memory: 1, variables: {X: 5}}\n"),
            "run: invalid type: integer `5`, expected a string" + at_run},
           {run_text("  start_time: s\n  end_time: e\n  environment: {true: x}\n"),
            "run: invalid type: boolean `true`, expected field identifier" + at_run},
           {run_text("  start_time: s\n  end_time: e\n  environment: [a, b, c, d, 1]\n"),
            "run: invalid length 5, expected struct Environment with 7 elements" + at_run},
           {run_text("  start_time: s\n  end_time: e\n  environment: [a, b, c, d, 1, 2]\n"), "<ok>"},
           {run_text("  start_time: s\n  end_time: e\n  environment: [a, b, c, d, 1, 2, {K: V}]\n"), "<ok>"},
           {run_text("  start_time: s\n  end_time: e\n  environment: [a, b, c, d, 1, 2, {}, x]\n"),
            "run: invalid length 8, expected 7 elements in sequence" + at_run},
           // The key 0 is the text 0, not the header's first field.
           {run_text("  0: s\n  end_time: e\n" + kEnv), "run: missing field `start_time`" + at_run},
           // A value that cannot be buffered fails where it stands, even under an unknown key.
           {run_text("  comment: !tag x\n"),
            "run.comment: untagged and internally tagged enums do not support enum input at line 4 column 12"},
       }) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(read_error<Holder>(row.text), row.expected);
  }
  EXPECT_EQ(read_error<TestRun>(""), "missing field `config`");
}

// The header is part of a run's value: runs that differ only there differ.
TEST(Run, EqualityCoversTheHeader) {
  std::string header = "  start_time: s\n  end_time: e\n" + kEnv;
  auto a = value_of<Holder>(run_text(header));
  auto b = value_of<Holder>(run_text(header + "  comment: dropped\n"));
  auto c = value_of<Holder>(run_text("  start_time: t\n  end_time: e\n" + kEnv));
  ASSERT_TRUE(a.run && b.run && c.run);
  EXPECT_TRUE(models::value_equal(*a.run, *b.run));
  EXPECT_EQ(models::value_hash(*a.run), models::value_hash(*b.run));
  EXPECT_FALSE(models::value_equal(*a.run, *c.run));
  EXPECT_NE(models::value_hash(*a.run), models::value_hash(*c.run));
}

TEST(PackageManagerConfiguration, ReadingAndWriting) {
  using PMC = PackageManagerConfiguration;
  auto empty = value_of<PMC>("");
  EXPECT_FALSE(empty.must_run_after);
  EXPECT_FALSE(empty.options);
  EXPECT_EQ(json_of(empty), "{\n  \"must_run_after\": null,\n  \"options\": null\n}");
  auto full = value_of<PMC>("must_run_after: [NPM, 5]\noptions: {legacyPeerDeps: true, depth: 3, depth: 4}\n");
  EXPECT_EQ(json_of(full),
            "{\n  \"must_run_after\": [\n    \"NPM\",\n    \"5\"\n  ],\n  \"options\": {\n    "
            "\"legacyPeerDeps\": \"true\",\n    \"depth\": \"4\"\n  }\n}");
  for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
           {"options: {x: null}", "option 'x' is not a scalar"},
           {"options: {a: 1, x: [1], y: {}}", "option 'x' is not a scalar"},
           {"options: [1]", "options: invalid type: sequence, expected a map at line 1 column 10"},
           {"other: 1", "unknown field `other`, expected `must_run_after` or `options`"},
           {"~", "invalid type: unit value, expected struct PackageManagerConfiguration"},
       }) {
    SCOPED_TRACE(text);
    EXPECT_EQ(read_error<PMC>(text), expected);
  }
}

}  // namespace
}  // namespace zavlek
