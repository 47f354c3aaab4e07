// The round trip of every test and sample document of every kind: loaded,
// written as JSON, read back from that JSON text, written again; and the JSON
// text of every test document against its expected text.
#include "tests/round_trip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "models/document_impl.h"
#include "tests/document_kinds.h"
#include "tests/expected_text.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = ZAVLEK_SOURCE_DIR;

bool is_sample(const fs::directory_entry& e) { return e.is_regular_file() && e.path().extension() == ".yml"; }

// Whether a sample's file name starts with the kind's directory name;
// samples spell it with '-' as well as '_'.
bool names_kind(const fs::path& sample, const std::string& dir) {
  std::string name = sample.filename().string();
  std::replace(name.begin(), name.end(), '-', '_');
  return name.starts_with(dir);
}

// The documents of a kind: its test documents (in subfolders too), then the
// samples whose file name starts with the kind's directory name.
template <class Root>
std::vector<fs::path> documents_of() {
  const std::string dir = testing::kind_directory<Root>();
  std::vector<fs::path> out;
  const fs::path tests = kSourceDir / "zavlek/tests/documents" / dir;
  if (fs::is_directory(tests))
    for (const auto& e : fs::recursive_directory_iterator(tests))
      if (is_sample(e)) out.push_back(e.path());
  for (const auto& e : fs::directory_iterator(kSourceDir / "examples"))
    if (is_sample(e) && names_kind(e.path(), dir)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

const fs::path kTestDocuments = kSourceDir / "zavlek/tests/documents";

// Whether this run writes the expected texts instead of comparing with them:
// after an intended change, ZAVLEK_REWRITE_EXPECTED=1 on this test writes
// what the documents now give, and the diff is reviewed.
bool rewriting() {
  const char* value = std::getenv("ZAVLEK_REWRITE_EXPECTED");
  return value != nullptr && std::string_view(value) == "1";
}

void expect_json_text(const fs::path& document, const std::string& json) {
  const fs::path path = testing::expected_path(document);
  const std::string text = json + "\n";
  if (rewriting()) {
    if (fs::exists(path) && testing::file_text(path) == text) return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    EXPECT_TRUE(out.flush()) << "cannot write " << path;
    return;
  }
  ASSERT_TRUE(fs::exists(path)) << "no expected JSON text " << path.filename()
                                << " (ZAVLEK_REWRITE_EXPECTED=1 on this test writes it)";
  EXPECT_EQ(testing::file_text(path), text) << "the JSON text differs from " << path;
}

template <class Kinds>
struct AsTypes;
template <class... Root>
struct AsTypes<std::tuple<Root...>> {
  using type = ::testing::Types<Root...>;
};

struct KindName {
  template <class Root>
  static std::string GetName(int) {
    return std::string(Root::kName);
  }
};

template <class Root>
class DocumentRoundTrip : public ::testing::Test {};
TYPED_TEST_SUITE(DocumentRoundTrip, AsTypes<testing::DocumentKinds>::type, KindName);

TYPED_TEST(DocumentRoundTrip, EveryDocument) {
  const std::vector<fs::path> documents = documents_of<TypeParam>();
  EXPECT_FALSE(documents.empty()) << "no documents in zavlek/tests/documents/" << testing::kind_directory<TypeParam>();
  for (const fs::path& path : documents) {
    SCOPED_TRACE(path.string());
    const std::string text = testing::file_text(path);
    const testing::RoundTrip r = testing::round_trip<TypeParam>(text);
    EXPECT_TRUE(r.loaded) << r.error;
    EXPECT_EQ(r.problem, "") << "JSON text:\n" << r.json;
    if (r.loaded && path.native().starts_with(kTestDocuments.native())) expect_json_text(path, r.json);
  }
}

// Every expected text belongs to a test document: one left behind by a
// renamed or removed document fails.
TEST(DocumentRoundTrip, EveryExpectedTextHasItsDocument) {
  std::size_t count = 0;
  for (const auto& e : fs::recursive_directory_iterator(kTestDocuments)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    ++count;
    EXPECT_TRUE(fs::exists(fs::path(e.path()).replace_extension(".yml"))) << e.path() << " has no document";
  }
  EXPECT_GT(count, 0u);
}

TEST(DocumentRoundTrip, EverySampleHasAKind) {
  for (const auto& e : fs::directory_iterator(kSourceDir / "examples")) {
    if (!is_sample(e)) continue;
    bool found = false;
    testing::for_each_kind(
        [&]<class Root>() { found = found || names_kind(e.path(), testing::kind_directory<Root>()); });
    EXPECT_TRUE(found) << e.path().filename() << " names no document kind";
  }
}

// The allowances of the round trip.
TEST(DocumentRoundTrip, TextYamlChanges) {
  struct Case {
    std::string text;
    bool changes;
  };
  const auto member = [](std::string name) { return "  \"" + name + "\": 1,"; };
  for (const Case& c :
       {Case{"plain ascii \"\\u0001\"", false}, Case{"é ü ß 中文 😀", false}, Case{"\x7f", true}, Case{"\xc2\x80", true},
        Case{"\xc2\x85", true}, Case{"\xc2\x9f", true}, Case{"\xc2\xa0", false}, Case{"\xe2\x80\xa8", true},
        Case{"\xe2\x80\xa9", true}, Case{"\xe2\x80\xa7", false}, Case{"\xef\xbb\xbf", false},
        Case{"\xef\xbf\xbd", false}, Case{"\xef\xbf\xbe", true}, Case{"\xef\xbf\xbf", true},
        Case{"\xf0\x9f\x98\x80", false},
        // member names: 1024 characters with their quotes are a key, 1025 not
        Case{member(std::string(1022, 'k')), false}, Case{member(std::string(1023, 'k')), true},
        Case{"{\n" + member(std::string(1023, 'k')) + "\n}", true}, Case{member(std::string(1022, 'k') + "\\n"), true},
        Case{member(std::string(1020, 'k') + "\\n"), false},
        Case{member(std::string(1000, 'k') + "ééééééééééééééééééééé"), false},
        Case{member(std::string(1000, 'k') + "éééééééééééééééééééééééé"), true},
        Case{"  \"" + std::string(2000, 'v') + "\"", false}}) {
    EXPECT_EQ(testing::yaml_changes(c.text), c.changes) << c.text.substr(0, 40) << " (" << c.text.size() << ")";
  }
}

TEST(DocumentRoundTrip, AllowedDifferences) {
  using testing::differs_only_where_allowed;
  EXPECT_TRUE(differs_only_where_allowed("{\n  \"a\": 1\n}", "{\n  \"a\": 1\n}", false));
  EXPECT_FALSE(differs_only_where_allowed("{\n  \"a\": 1\n}", "{\n  \"a\": 2\n}", false));
  EXPECT_FALSE(differs_only_where_allowed("{\n  \"a\": null\n}", "{\n  \"a\": 0.0\n}", false));
  EXPECT_TRUE(differs_only_where_allowed("{\n  \"a\": null,\n  \"b\": 1\n}", "{\n  \"a\": 0.0,\n  \"b\": 1\n}", true));
  EXPECT_FALSE(differs_only_where_allowed("{\n  \"a\": null,\n  \"b\": 1\n}", "{\n  \"a\": 0.0,\n  \"b\": 2\n}", true));
  EXPECT_TRUE(differs_only_where_allowed("[\n  \"a\xc2\x85z\"\n]", "[\n  \"a z\"\n]", false));
  EXPECT_FALSE(differs_only_where_allowed("[\n  \"a\xc2\x85z\"\n]", "[\n  \"a z\",\n  \"b\"\n]", false));
  EXPECT_FALSE(differs_only_where_allowed("[\n  1\n]", "[\n  1\n]\n", false));
}

// The check itself, on documents made for it.
using models::Field;

struct Scores {
  double score = 0;
  std::optional<double> best;
  static constexpr std::string_view kName = "Scores";
  static constexpr models::UnknownKeyPolicy kUnknownKeys = models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{Field<&Scores::score>{"score", models::Required},
                          Field<&Scores::best>{"best", models::Optional}};
  }
};

struct Noted {
  double score = 0;
  std::optional<double> best;
  models::Text note;
  static constexpr std::string_view kName = "Noted";
  static constexpr models::UnknownKeyPolicy kUnknownKeys = models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{Field<&Noted::score>{"score", models::Required},
                          Field<&Noted::best>{"best", models::Optional},
                          Field<&Noted::note>{"note", models::Defaulted}};
  }
};

// Writes one more than it reads: a record whose JSON text does not come back.
struct Drifting {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, std::uint64_t& out) { return models::Codec<std::uint64_t>::read(r, out); }
  template <class W>
  static bool write(W& w, const std::uint64_t& v, std::string_view) {
    return w.u64(v + 1);
  }
};

struct Counter {
  std::uint64_t n = 0;
  static constexpr std::string_view kName = "Counter";
  static constexpr models::UnknownKeyPolicy kUnknownKeys = models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{Field<&Counter::n, Drifting>{"n", models::Defaulted}}; }
};

TEST(DocumentRoundTrip, NonFiniteFloatsMayNotComeBack) {
  struct Case {
    const char* text;
    const char* problem;
  };
  for (const Case& c : {Case{"score: 0.5\nbest: 2.0\n", ""},
                        // null does not read as a float: the document does not load again
                        Case{"score: .nan\n", ""}, Case{"score: -.inf\nbest: 1.0\n", ""},
                        // null reads as an absent optional float and comes back
                        Case{"score: 1.0\nbest: .inf\n", ""}}) {
    const testing::RoundTrip r = testing::round_trip<Scores>(c.text);
    EXPECT_TRUE(r.loaded) << c.text << r.error;
    EXPECT_EQ(r.problem, c.problem) << c.text;
  }
  EXPECT_FALSE(testing::round_trip<Scores>("best: 1.0\n").loaded);
}

// Only the floats count, never a text that spells their JSON tokens.
TEST(DocumentRoundTrip, FindsNonFiniteFloats) {
  struct Case {
    const char* text;
    bool non_finite;
  };
  for (const Case& c : {Case{"score: 0.5\nnote: NaN\n", false}, Case{"score: 1\nnote: '\"Infinity'\n", false},
                        Case{"score: 1\nnote: '\\\" -Infinity'\n", false}, Case{"score: .nan\nnote: x\n", true},
                        Case{"score: -.inf\n", true}, Case{"score: 1\nbest: .inf\n", true}}) {
    EXPECT_EQ(testing::holds_non_finite(testing::value_of<Noted>(c.text)), c.non_finite) << c.text;
  }
}

TEST(DocumentRoundTrip, ReportsWhatDoesNotComeBack) {
  const testing::RoundTrip r = testing::round_trip<Counter>("n: 1\n");
  EXPECT_TRUE(r.loaded);
  EXPECT_EQ(r.problem, "its JSON text, read back, writes\n{\n  \"n\": 3\n}");
}

}  // namespace
}  // namespace zavlek
