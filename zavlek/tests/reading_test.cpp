// The reading layer: documents, error texts and positions, paths, aliases,
// the nesting budget.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "reading/yaml_value.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::Defaulted;
using models::Field;
using models::OrderedMap;
using models::OrderedSet;
using models::Required;
using models::Text;
using models::UnknownKeyPolicy;
using reading::YamlValue;
using testing::read_error;

struct Item {
  Text name;
  Text description;
  static constexpr std::string_view kName = "Item";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{Field<&Item::name>{"name", Required}, Field<&Item::description>{"description", Defaulted}};
  }
};

struct Doc {
  std::vector<Item> items;
  static constexpr std::string_view kName = "Doc";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{Field<&Doc::items>{"items", Defaulted}}; }
};

struct Named {
  Text name;
  static constexpr std::string_view kName = "Named";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{Field<&Named::name>{"name", Required}}; }
};

struct Skipping {
  Text name;
  static constexpr std::string_view kName = "Skipping";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() { return models::Fields{Field<&Skipping::name>{"name", Required}}; }
};

struct Case {
  const char* text;
  const char* expected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DocErrors : public ::testing::TestWithParam<Case> {};

TEST_P(DocErrors, Text) { EXPECT_EQ(read_error<Doc>(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Reading, DocErrors,
    ::testing::Values(
        // Empty documents read as a root without keys.
        Case{"", "<ok>"}, Case{"# only a comment\n", "<ok>"}, Case{"---", "<ok>"}, Case{"---\n", "<ok>"},
        Case{"{}", "<ok>"},
        // Type errors carry the value's path and position.
        Case{"items:\n  - name: [x]\n", "items[0].name: invalid type: sequence, expected a string at line 2 column 11"},
        Case{"- a\n", "invalid type: sequence, expected struct Doc"},
        Case{"x\n", "invalid type: string \"x\", expected struct Doc"},
        Case{"items: ~\n", "items: invalid type: unit value, expected a sequence at line 1 column 8"},
        Case{"items:\n- ~\n", "items[0]: invalid type: unit value, expected struct Item at line 2 column 3"},
        // Missing and duplicate fields point at the enclosing mapping.
        Case{"items:\n  - description: d\n", "items[0]: missing field `name` at line 2 column 5"},
        Case{"items: [{}]\n", "items[0]: missing field `name` at line 1 column 9"},
        Case{"items:\n  - name: a\n    name: b\n", "items[0]: duplicate field `name` at line 2 column 5"},
        Case{"items: []\nitems: []\n", "duplicate field `items`"},
        // Unknown keys point at the key, with the mapping's path.
        Case{"items:\n  - name: a\n    colour: y\n",
             "items[0]: unknown field `colour`, expected `name` or `description` at line 3 column 5"},
        Case{"iterms: []\n", "unknown field `iterms`, expected `items`"},
        Case{"x: 1\nitems: []\n", "unknown field `x`, expected `items`"},
        Case{"items:\n  - {description: x, colour: y}\n",
             "items[0]: unknown field `colour`, expected `name` or `description` at line 2 column 22"},
        Case{"items:\n  - name: a\n    <<: {b: 1}\n",
             "items[0]: unknown field `<<`, expected `name` or `description` at line 3 column 5"},
        Case{"? [a]\n: 1\n", "invalid type: sequence, expected field identifier at line 1 column 3"},
        // Syntax errors: problem and context marks.
        Case{"items:\n  - name: a\n    description: b\n  - name: x\n  y: 1\n",
             "did not find expected '-' indicator at line 5 column 3, while parsing a block collection at line 2 "
             "column 3"},
        Case{"items:\n  - name: a\n  description\n",
             "could not find expected ':' at line 4 column 1, while scanning a simple key at line 3 column 3"},
        Case{"a: 1\n\x01", "control characters are not allowed at position 5"},
        Case{"\x01", "control characters are not allowed"},
        // A reader error comes before a later syntax error.
        Case{"items:\n  - name: [x]\n  - ]\n",
             "items[0].name: invalid type: sequence, expected a string at line 2 column 11"},
        Case{"items:\n  - name: a\n  - ]\n",
             "did not find expected node content at line 3 column 5, while parsing a block node"},
        // Exactly one document.
        Case{"items: []\n---\nitems: []\n",
             "deserializing from YAML containing more than one document is not supported"},
        Case{"items: []\n---\n", "deserializing from YAML containing more than one document is not supported"},
        Case{"items: []\n--- ]\n", "deserializing from YAML containing more than one document is not supported"},
        // Aliases.
        Case{"items: *x\n", "unknown anchor at line 1 column 8"},
        Case{"items: [*x, &x {name: a}]\n", "unknown anchor at line 1 column 9"},
        Case{"items: &x [*x]\n", "items[0]: invalid type: sequence, expected struct Item at line 1 column 8"}));

// Hostile or unusual bytes end in libyaml's own report, never in a crash or
// a wrong value.
TEST(Reading, HostileBytes) {
  using namespace std::string_literals;
  const std::string unknown_x = "items[0]: unknown field `x`, expected `name` or `description`";
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      // NUL and other control characters are refused wherever they stand.
      {"items: [{name: a\0}]"s, "control characters are not allowed at position 16"},
      {"\0items: []"s, "control characters are not allowed"},
      {"items: [{name: \"a\0\"}]"s, "control characters are not allowed at position 17"},
      {"items: |\n  a\0\n"s, "control characters are not allowed at position 12"},
      {"items: []\n\0"s, "control characters are not allowed at position 10"},
      {"items: [{name: a\x1b}]", "control characters are not allowed at position 16"},
      {"items: [{name: a\x7f}]", "control characters are not allowed at position 16"},
      // Malformed UTF-8.
      {"items: [{name: a\xff}]", "invalid leading UTF-8 octet at position 16"},
      {"items: [{name: \xc3", "incomplete UTF-8 octet sequence at position 15"},
      {"items: [{name: \xc0\x80}]", "invalid length of a UTF-8 sequence at position 15"},
      {"items: [{name: \xed\xa0\x80}]", "invalid Unicode character at position 15"},
      {"items: [{name: \"\\ud800\"}]",
       "found invalid Unicode character escape code at line 1 column 19, while parsing a quoted scalar at line 1 "
       "column 16"},
      // A byte order mark counts as a column on the first line; a second one
      // is text.
      {"\xef\xbb\xbfitems: [{name: a}]", "<ok>"},
      {"\xef\xbb\xbfitems: [{name: a, x: 1}]", unknown_x + " at line 1 column 20"},
      {"\xef\xbb\xbf\xef\xbb\xbfitems: []", "unknown field `\xef\xbb\xbfitems`, expected `items` at line 1 column 2"},
      // CRLF line ends, also inside a quoted scalar.
      {"items:\r\n  - name: a\r\n    x: 1\r\n", unknown_x + " at line 3 column 5"},
      {"items:\r\n  - name: \"a\r\n    b\"\r\n    x: 1\r\n", unknown_x + " at line 4 column 5"},
      // Tabs separate tokens but cannot indent.
      {"items: [{name:\ta,\tx: 1}]", unknown_x + " at line 1 column 19"},
      {"items:\n\t- name: a\n",
       "found character that cannot start any token at line 2 column 1, while scanning for the next token"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error<Doc>(c.text), c.expected) << ::testing::PrintToString(c.text);

  // Escaped NULs and long scalars keep their exact bytes.
  Doc doc = testing::value_of<Doc>("items: [{name: \"a\\0b\\x01\", description: 'it''s'}]");
  ASSERT_EQ(doc.items.size(), 1u);
  EXPECT_EQ(std::string(doc.items[0].name), "a\0b\x01"s);
  EXPECT_EQ(doc.items[0].description, "it's");
  const std::string big(1 << 20, 'x');
  doc = testing::value_of<Doc>("items:\n  - name: " + big + "\n    description: \"" + big + "\\t\"\n");
  EXPECT_EQ(doc.items[0].name, big);
  EXPECT_EQ(doc.items[0].description, big + "\t");
}

// The address space this process has mapped (Linux).
std::size_t mapped_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

// libyaml grows the buffer of a scalar by doubling it. Under a cap on the
// address space that leaves room beside the text for everything but that
// buffer, libyaml fails to allocate: a memory failure like any other
// (std::bad_alloc), not an error in the text. In a child process, which
// the cap binds alone.
TEST(Reading, LibyamlOutOfMemoryIsAMemoryFailure) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer maps its address space up front: a cap does not bind allocations";
#endif
  const std::string text = "name: " + std::string(std::size_t{40} << 20, 'x') + "\n";
  EXPECT_EXIT(
      {
        rlimit cap;
        getrlimit(RLIMIT_AS, &cap);
        cap.rlim_cur = mapped_bytes() + (std::size_t{16} << 20);
        if (setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(2);
        try {
          std::fprintf(stderr, "read as a text: %s\n", read_error<Named>(text).c_str());
        } catch (const std::bad_alloc&) {
          std::_Exit(0);
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

// What an event keeps of a scalar's text and of its start mark is what the
// readers and the messages get back, past 32 bits too. Texts of 4 GiB are
// too large for a test: these views point into a range of addresses that is
// reserved and never read.
TEST(Reading, LengthsAndPositionsPast32Bits) {
  constexpr std::size_t kRange = std::size_t{5} << 30;
  void* range = mmap(nullptr, kRange, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED) GTEST_SKIP() << "no room to reserve 5 GiB of addresses";
  const char* base = static_cast<const char*>(range);
  reading::YamlDocument doc;
  for (std::size_t length : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{0xFFFFFFFE},
                             std::size_t{0xFFFFFFFF}, std::size_t{1} << 32, kRange - 1}) {
    reading::Event e;
    e.kind = reading::EventKind::Scalar;
    doc.set_scalar(e, {base + 1, length});
    EXPECT_EQ(e.scalar().data(), base + 1) << length;
    EXPECT_EQ(e.scalar().size(), length);
    EXPECT_EQ(e.is_empty_value(), length == 0) << length;
  }
  munmap(range, kRange);

  constexpr std::uint64_t k32 = std::uint64_t{1} << 32, k36 = std::uint64_t{1} << 36;
  const struct {
    std::uint64_t line, column;
  } marks[] = {{0, 0}, {5, 9}, {k32 - 1, k32 - 1}, {k32, 3}, {3, k32}, {k32 + 5, 2 * k32 + 7}, {k36 - 1, k36 - 1}};
  for (const auto& m : marks) {
    reading::Event e;
    ASSERT_TRUE(e.set_position(m.line, m.column));
    reading::TextMark got = doc.mark(e);
    EXPECT_EQ(got.line, m.line);
    EXPECT_EQ(got.column, m.column);
  }
  reading::Event e;
  EXPECT_FALSE(e.set_position(k36, 0));
  EXPECT_FALSE(e.set_position(0, k36));

  EXPECT_EQ(reading::ReadError::message_at("m", reading::TextMark{k32, k32 + 6}, "a").display(),
            "a: m at line 4294967297 column 4294967303");
  EXPECT_EQ(reading::ReadError::syntax("p", reading::TextMark{k32, 0}, 0, "c", reading::TextMark{0, k32}).display(),
            "p at line 4294967297 column 1, c at line 1 column 4294967297");
}

TEST(Reading, EmptyTextPositions) {
  EXPECT_EQ(read_error<Named>(""), "missing field `name`");
  EXPECT_EQ(read_error<Named>("# comment\n"), "missing field `name` at line 2 column 1");
  EXPECT_EQ(read_error<Named>("---"), "missing field `name` at line 2 column 1");
  EXPECT_EQ(read_error<Named>("~"), "invalid type: unit value, expected struct Named");
  EXPECT_EQ(read_error<Text>(""), "EOF while parsing a value");
}

TEST(Reading, AliasesReplayAnchoredNodes) {
  reading::TextArena arena;
  Doc doc;
  ASSERT_EQ(testing::read_as("items:\n  - &a {name: x}\n  - *a\n  - &a {name: y}\n  - *a\n", doc, arena), "");
  ASSERT_EQ(doc.items.size(), 4u);
  EXPECT_EQ(doc.items[1].name, "x");
  EXPECT_EQ(doc.items[3].name, "y");  // a redefined anchor wins for later aliases
  // Errors inside a replayed node show the anchored node's position and the
  // alias's path.
  EXPECT_EQ(read_error<Doc>("x: &a {name: [1]}\n"), "unknown field `x`, expected `items`");
  EXPECT_EQ(read_error<Doc>("items:\n  - &a {name: a, bad: 1}\n"),
            "items[0]: unknown field `bad`, expected `name` or `description` at line 2 column 18");
}

// A generic mapping finds a repeated key among few keys by comparing them
// and among many through its hash table: keys of every kind, the repeat
// early or late, after keys that differ only in kind (1, "1", 1.0).
TEST(Reading, GenericMappingsFindRepeatedKeys) {
  const struct {
    const char* key;
    const char* shown;
  } keys[] = {
      {"k", "with key \"k\""},   {"7", "with key 7"},         {"-7", "with key -7"},  {"0.5", "with key 0.5"},
      {".nan", "with key .nan"}, {"true", "with key `true`"}, {"~", "with null key"}, {"[a, 1]", "in YAML map"},
      {"{a: 1}", "in YAML map"}, {"!t x", "in YAML map"},
  };
  for (const std::size_t before : {std::size_t{0}, std::size_t{3}, std::size_t{40}}) {
    std::string others;
    for (std::size_t i = 0; i < before; ++i) {
      const std::string n = std::to_string(100 + i);
      others += n + ": 0, '" + n + "': 0, " + n + ".0e0: 0, ";
    }
    for (const auto& k : keys) {
      SCOPED_TRACE(std::string(k.key) + " after " + std::to_string(3 * before));
      const std::string once = std::string(k.key) + ": 1";
      EXPECT_EQ(read_error<YamlValue>("{" + others + once + "}"), "<ok>");
      EXPECT_EQ(read_error<YamlValue>("x: {" + once + ", " + others + once + "}"),
                std::string("x: duplicate entry ") + k.shown + " at line 1 column 4");
      EXPECT_EQ(read_error<YamlValue>("x: {" + others + once + ", " + once + "}"),
                std::string("x: duplicate entry ") + k.shown + " at line 1 column 4");
    }
  }
}

TEST(Reading, SelfReferenceTerminates) {
  EXPECT_EQ(read_error<YamlValue>("&a [*a]"), "recursion limit exceeded");
  EXPECT_EQ(read_error<YamlValue>("x: &a [*a]"), "recursion limit exceeded at line 1 column 4");
}

TEST(Reading, RepetitionLimit) {
  std::string text = "a: &a [x, x, x, x, x, x, x, x, x]\n";
  char prev = 'a';
  for (char c = 'b'; c <= 'i'; ++c) {
    text += std::string(1, c) + ": &" + c + " [";
    for (int i = 0; i < 9; ++i) text += std::string(i ? ", *" : "*") + prev;
    text += "]\n";
    prev = c;
  }
  EXPECT_EQ(read_error<YamlValue>(text), "repetition limit exceeded");
}

// Many aliases to one large node: each alias alone is cheap, but replaying
// the node for every one of them would turn a small text into a tree of
// quadratic size.
TEST(Reading, AliasExpansionIsBounded) {
  auto text = [](int node_size, int aliases) {
    std::string t = "a: &a [x";
    for (int i = 1; i < node_size; ++i) t += ", x";
    t += "]\nb: [*a";
    for (int i = 1; i < aliases; ++i) t += ", *a";
    return t + "]\n";
  };
  EXPECT_EQ(read_error<YamlValue>(text(1000, 1000)), "repetition limit exceeded");
  EXPECT_EQ(read_error<std::vector<std::vector<Text>>>("- &a [x, y]\n- *a\n- *a\n"), "<ok>");
  // Moderate reuse of anchors stays well within the limit.
  EXPECT_EQ(read_error<YamlValue>(text(10, 500)), "<ok>");
  EXPECT_EQ(read_error<YamlValue>(text(100, 90)), "<ok>");
}

std::string nested(int depth, const char* open, const char* close, const char* inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(Reading, NestingBudget) {
  // The root counts as the first of 128 nested collections.
  EXPECT_EQ(read_error<YamlValue>(nested(128, "[", "]", "")), "<ok>");
  EXPECT_EQ(read_error<YamlValue>(nested(129, "[", "]", "")), "recursion limit exceeded at line 1 column 129");
  EXPECT_EQ(read_error<YamlValue>(nested(128, "{a: ", "}", "1")), "<ok>");
  EXPECT_EQ(read_error<YamlValue>(nested(129, "{a: ", "}", "1")), "recursion limit exceeded at line 1 column 513");
  // Skipped values are not limited by the budget, however deep.
  EXPECT_EQ(read_error<Skipping>("deep: " + nested(1024, "[", "]", "") + "\nname: a\n"), "<ok>");
  EXPECT_EQ(read_error<Skipping>("deep:\n  " + nested(50000, "- ", "", "x") + "\nname: a\n"), "<ok>");
  EXPECT_EQ(read_error<Skipping>("deep: [[1]\n"),
            "did not find expected ',' or ']' at line 2 column 1, while parsing a flow sequence at line 1 column 7");
}

// libyaml's work per token grows with the depth of open flow collections, so
// a deep flow nest would take quadratic time to parse (a 2 MB text, hours).
// Loading stops at the first flow collection beyond 1024 levels.
TEST(Reading, FlowNestingDepthIsBounded) {
  EXPECT_EQ(read_error<Skipping>("deep: " + nested(1025, "[", "]", "") + "\nname: a\n"),
            "recursion limit exceeded at line 1 column 1031");
  EXPECT_EQ(read_error<Skipping>("deep: " + nested(1025, "{a: ", "}", "1") + "\nname: a\n"),
            "recursion limit exceeded at line 1 column 4103");
  EXPECT_EQ(read_error<Skipping>("deep: " + nested(300000, "[", "]", "") + "\nname: a\n"),
            "recursion limit exceeded at line 1 column 1031");
  // Errors met before that point come first, as with any error that stops
  // loading.
  EXPECT_EQ(read_error<Skipping>("name: [x]\ndeep: " + nested(2000, "[", "]", "") + "\n"),
            "name: invalid type: sequence, expected a string at line 1 column 7");
  // Flow collections side by side do not add up.
  std::string wide = "deep: [";
  for (int i = 0; i < 3; ++i) wide += nested(1000, "[", "]", "") + ",";
  EXPECT_EQ(read_error<Skipping>(wide + "]\nname: a\n"), "<ok>");
}

// Events are loaded as they are read and given back behind the reader:
// documents of many thousands of events keep every position, alias and
// limit of a short one.
TEST(Reading, LongDocuments) {
  constexpr int kItems = 30000;
  std::string items = "items:\n";
  for (int i = 0; i < kItems; ++i) items += "  - name: n" + std::to_string(i) + "\n";
  reading::TextArena arena;
  Doc doc;
  ASSERT_EQ(testing::read_as(items, doc, arena), "");
  ASSERT_EQ(doc.items.size(), std::size_t{kItems});
  EXPECT_EQ(doc.items.back().name, "n29999");
  // Errors at the far end take the positions of collections that started
  // long before.
  std::string nested_items = "x:\n  items:\n";
  for (int i = 0; i < kItems; ++i) nested_items += "    - name: n" + std::to_string(i) + "\n";
  using DocMap = OrderedMap<Text, Doc>;
  EXPECT_EQ(read_error<DocMap>(nested_items + "  items: []\n"), "x: duplicate field `items` at line 2 column 3");
  EXPECT_EQ(read_error<Doc>(items + "  - description: d\n"),
            "items[30000]: missing field `name` at line 30002 column 5");
  EXPECT_EQ(read_error<Doc>(items + "  - name: [x]\n"),
            "items[30000].name: invalid type: sequence, expected a string at line 30002 column 11");
  // What follows the root node is still checked.
  EXPECT_EQ(read_error<Doc>(items + "---\n"),
            "deserializing from YAML containing more than one document is not supported");
  EXPECT_EQ(read_error<Doc>(items + "]\n"),
            "did not find expected key at line 30002 column 1, while parsing a block mapping");
  // An anchored node early in the text is replayed by an alias far behind it.
  std::string anchored = "items:\n  - &first {name: a, description: first item}\n" + items.substr(7) + "  - *first\n";
  Doc replayed;
  ASSERT_EQ(testing::read_as(anchored, replayed, arena), "");
  ASSERT_EQ(replayed.items.size(), std::size_t{kItems + 2});
  EXPECT_EQ(replayed.items.back().description, "first item");
  // A skipped value of any length.
  EXPECT_EQ(read_error<Skipping>("skipped:\n" + items.substr(7) + "name: a\n"), "<ok>");
  EXPECT_EQ(read_error<Skipping>("skipped:\n" + items.substr(7) + "  - [\n"),
            "did not find expected node content at line 30003 column 1, while parsing a flow node");
}

// The repetition limit is a multiple of the whole document's count of
// events, including those after the aliases that reach it.
TEST(Reading, RepetitionLimitCountsTheWholeDocument) {
  std::string head = "a: &a [x";
  for (int i = 1; i < 20000; ++i) head += ", x";
  head += "]\nb: [*a";
  for (int i = 1; i < 150; ++i) head += ", *a";
  head += "]\n";
  std::string tail = "c: [y";
  for (int i = 1; i < 20000; ++i) tail += ", y";
  tail += "]\n";
  EXPECT_EQ(read_error<YamlValue>(head), "repetition limit exceeded");
  EXPECT_EQ(read_error<YamlValue>(head + tail), "<ok>");
}

TEST(Reading, PathTexts) {
  reading::ReadPath root;
  auto s0 = reading::ReadPath::seq(root, 0);
  auto m = reading::ReadPath::map(root, "a");
  auto m2 = reading::ReadPath::map(s0, "b");
  auto al = reading::ReadPath::alias(m);
  auto m3 = reading::ReadPath::map(al, "c");
  auto u = reading::ReadPath::unknown(m);
  auto ar = reading::ReadPath::alias(root);
  auto m4 = reading::ReadPath::map(ar, "d");
  EXPECT_EQ(root.to_string(), ".");
  EXPECT_EQ(s0.to_string(), ".[0]");
  EXPECT_EQ(m.to_string(), "a");
  EXPECT_EQ(m2.to_string(), ".[0].b");
  EXPECT_EQ(al.to_string(), "a");
  EXPECT_EQ(m3.to_string(), "a.c");
  EXPECT_EQ(u.to_string(), "a.?");
  EXPECT_EQ(m4.to_string(), "..d");
  EXPECT_EQ(read_error<std::vector<Item>>("- name: a\n- name: [x]\n"),
            ".[1].name: invalid type: sequence, expected a string at line 2 column 9");
}

using BoolMap = OrderedMap<Text, bool>;
using NestedMap = OrderedMap<Text, BoolMap>;

TEST(Reading, AliasKeyGivesUnknownPathElement) {
  EXPECT_EQ(read_error<BoolMap>("a: &k key\n"),
            "a: invalid type: string \"key\", expected a boolean at line 1 column 4");
  EXPECT_EQ(read_error<NestedMap>("x: {&k key: true}\ny: {*k : 5}\n"),
            "y.?: invalid type: integer `5`, expected a boolean at line 2 column 10");
}

TEST(Reading, BorrowedAndOwnedTexts) {
  reading::TextArena arena;
  std::vector<Text> out;
  std::string text = "- plain\n- 'single'\n- \"dou\\tble\"\n- |\n  block\n- é\n- &a anchored\n- !!str tagged\n";
  ASSERT_EQ(testing::read_as(text, out, arena), "");
  std::vector<std::string> got(out.begin(), out.end());
  EXPECT_EQ(got, (std::vector<std::string>{"plain", "single", "dou\tble", "block\n", "é", "anchored", "tagged"}));
  // Borrowed texts point into the input.
  EXPECT_TRUE(out[0].data() >= text.data() && out[0].data() < text.data() + text.size());
  EXPECT_TRUE(out[5].data() >= text.data() && out[5].data() < text.data() + text.size());

  // Texts after characters of two, three and four bytes, at every offset
  // within a word of eight, are still found in the input.
  std::string mixed;
  std::vector<std::string> expected;
  const char* wide[] = {"é", "€", "😀"};
  for (int i = 0; i < 240; ++i) {
    std::string item(static_cast<std::size_t>(i % 11), 'a');
    item.append(wide[i % 3]).append(std::to_string(i));
    std::string quoted = std::string("q").append(std::to_string(i));
    mixed.append("- ").append(item).append("\n- '").append(quoted).append("'\n");
    expected.push_back(item);
    expected.push_back(quoted);
  }
  std::vector<Text> texts;
  ASSERT_EQ(testing::read_as(mixed, texts, arena), "");
  ASSERT_EQ(texts.size(), expected.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i], expected[i]);
    EXPECT_TRUE(texts[i].data() >= mixed.data() && texts[i].data() < mixed.data() + mixed.size()) << i;
  }
}

}  // namespace
}  // namespace zavlek
