// The pretty JSON text writer: layout, string escapes, scalars.
#include "json/json_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace zavlek {
namespace {

using json::JsonWriter;

constexpr std::string_view kDocKeys[] = {"categories", "categorizations"};
const RecordInfo kDoc{"LicenseClassifications", kDocKeys, 2};
constexpr std::string_view kCategoryKeys[] = {"name", "description"};
const RecordInfo kCategory{"LicenseCategory", kCategoryKeys, 2};
constexpr std::string_view kCategorizationKeys[] = {"id", "categories"};
const RecordInfo kCategorization{"LicenseCategorization", kCategorizationKeys, 2};

// One scalar written at the root.
template <class F>
std::string scalar_text(F&& write) {
  JsonWriter w;
  EXPECT_TRUE(write(w));
  return w.take();
}

std::string quoted(std::string_view s) {
  return scalar_text([&](JsonWriter& w) { return w.str(s); });
}

TEST(JsonWriter, EmptyLicenseClassifications) {
  JsonWriter w;
  ASSERT_TRUE(w.begin_struct(kDoc));
  ASSERT_TRUE(w.field(kDoc, 0));
  ASSERT_TRUE(w.begin_seq(0));
  ASSERT_TRUE(w.end_seq());
  ASSERT_TRUE(w.field(kDoc, 1));
  ASSERT_TRUE(w.begin_seq(0));
  ASSERT_TRUE(w.end_seq());
  ASSERT_TRUE(w.end_struct(kDoc));
  EXPECT_EQ(w.text(),
            "{\n"
            "  \"categories\": [],\n"
            "  \"categorizations\": []\n"
            "}");
  EXPECT_TRUE(w.error().empty());
}

TEST(JsonWriter, LicenseClassificationsWithOneCategory) {
  JsonWriter w;
  w.begin_struct(kDoc);
  w.field(kDoc, 0);
  w.begin_seq(1);
  w.element();
  w.begin_struct(kCategory);
  w.field(kCategory, 0);
  w.str("free");
  w.field(kCategory, 1);
  w.str("");
  w.end_struct(kCategory);
  w.end_seq();
  w.field(kDoc, 1);
  w.begin_seq(1);
  w.element();
  w.begin_struct(kCategorization);
  w.field(kCategorization, 0);
  w.str("MIT");
  w.field(kCategorization, 1);
  w.begin_seq(1);
  w.element();
  w.str("free");
  w.end_seq();
  w.end_struct(kCategorization);
  w.end_seq();
  w.end_struct(kDoc);
  EXPECT_EQ(w.take(),
            "{\n"
            "  \"categories\": [\n"
            "    {\n"
            "      \"name\": \"free\",\n"
            "      \"description\": \"\"\n"
            "    }\n"
            "  ],\n"
            "  \"categorizations\": [\n"
            "    {\n"
            "      \"id\": \"MIT\",\n"
            "      \"categories\": [\n"
            "        \"free\"\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "}");
}

TEST(JsonWriter, EmptyAndNestedContainers) {
  {
    JsonWriter w;
    w.begin_struct(kCategory);
    w.end_struct(kCategory);
    EXPECT_EQ(w.take(), "{}");
  }
  {
    JsonWriter w;
    w.begin_seq(0);
    w.end_seq();
    EXPECT_EQ(w.take(), "[]");
  }
  {
    JsonWriter w;
    w.begin_seq(4);
    w.element();
    w.begin_map("", 0);
    w.end_map();
    w.element();
    w.begin_seq(0);
    w.end_seq();
    w.element();
    w.begin_map("AnalyzerRun", 1);  // the hint leaves no trace in the text
    w.key("a");
    w.begin_map("", 0);
    w.end_map();
    w.end_map();
    w.element();
    w.begin_seq(1);
    w.element();
    w.begin_seq(0);
    w.end_seq();
    w.end_seq();
    w.end_seq();
    EXPECT_EQ(w.take(),
              "[\n"
              "  {},\n"
              "  [],\n"
              "  {\n"
              "    \"a\": {}\n"
              "  },\n"
              "  [\n"
              "    []\n"
              "  ]\n"
              "]");
  }
}

TEST(JsonWriter, MapMembersAndAbsentValues) {
  JsonWriter w;
  w.begin_map("", 3);
  w.key("b");
  w.null();
  w.key("a");
  w.u64(1);
  w.key("c");
  w.boolean(false);
  w.end_map();
  // Keys stay in the order they were given; the text ends at the bracket.
  EXPECT_EQ(w.text(), "{\n  \"b\": null,\n  \"a\": 1,\n  \"c\": false\n}");
}

TEST(JsonWriter, Scalars) {
  EXPECT_EQ(scalar_text([](JsonWriter& w) { return w.null(); }), "null");
  EXPECT_EQ(scalar_text([](JsonWriter& w) { return w.boolean(true); }), "true");
  EXPECT_EQ(scalar_text([](JsonWriter& w) { return w.boolean(false); }), "false");
  EXPECT_EQ(scalar_text([](JsonWriter& w) { return w.u64(0); }), "0");
  EXPECT_EQ(scalar_text([](JsonWriter& w) { return w.u64(std::numeric_limits<std::uint64_t>::max()); }),
            "18446744073709551615");
  EXPECT_EQ(scalar_text([](JsonWriter& w) { return w.i64(std::numeric_limits<std::int64_t>::min()); }),
            "-9223372036854775808");
  EXPECT_EQ(scalar_text([](JsonWriter& w) { return w.i64(7); }), "7");
}

TEST(JsonWriter, Floats) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    std::string_view text;
  } cases[] = {
      {3.0, "3.0"},   {0.5, "0.5"},  {1e16, "1e+16"}, {2.5e-7, "2.5e-7"},
      {-0.0, "-0.0"}, {inf, "null"}, {-inf, "null"},  {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(scalar_text([&](JsonWriter& w) { return w.f64(c.value); }), c.text) << c.text;
}

TEST(JsonWriter, StringEscapes) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view text;
    std::string_view json;
  } cases[] = {
      {"plain text", R"("plain text")"},
      {"", R"("")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"tab\there\nnext\x01\x7f", "\"tab\\there\\nnext\\u0001\x7f\""},
      {"\0"sv, R"("\u0000")"},
      {"\x1b", R"("\u001b")"},
      {"\x0b\x1f", R"("\u000b\u001f")"},
      {"a/b", R"("a/b")"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"\xc2\x85", "\"\xc2\x85\""},
      {"it's", R"("it's")"},
  };
  for (const auto& c : cases) EXPECT_EQ(quoted(c.text), c.json) << c.json;
}

TEST(JsonWriter, EscapesAnywhereInLongTexts) {
  // Long texts are scanned several bytes at a time: each special byte must
  // be found at every offset, also next to multi-byte characters and
  // bytes just outside the escaped ranges.
  const struct {
    std::string_view special;
    std::string_view json;
  } specials[] = {{"\"", "\\\""},
                  {"\\", "\\\\"},
                  {"\n", "\\n"},
                  {std::string_view("\0", 1), "\\u0000"},
                  {"\x1f", "\\u001f"},
                  {"\x20", " "},
                  {"\x21", "!"},
                  {"\x23", "#"},
                  {"\x5b", "["},
                  {"\x5d", "]"},
                  {"\x7f", "\x7f"},
                  {"\xc3\xa9", "\xc3\xa9"},
                  {"\xe2\x82\xac", "\xe2\x82\xac"}};
  for (const auto& c : specials) {
    for (std::size_t at = 0; at < 20; ++at) {
      const std::string before(at, 'a');
      const std::string after(19 - at, 'b');
      const std::string text = before + std::string(c.special) + after;
      EXPECT_EQ(quoted(std::string_view(text)), "\"" + before + std::string(c.json) + after + "\"")
          << c.json << " at " << at;
    }
  }
  EXPECT_EQ(quoted("0123456789abcdef\"\"0123456789abcdef\t"), R"("0123456789abcdef\"\"0123456789abcdef\t")");
}

TEST(JsonWriter, MemberNamesAreEscaped) {
  constexpr std::string_view keys[] = {"we\"ird\n"};
  const RecordInfo info{"Weird", keys, 1};
  JsonWriter w;
  w.begin_map("", 1);
  w.key("tab\tkey");
  w.begin_struct(info);
  w.field(info, 0);
  w.str("v");
  w.end_struct(info);
  w.end_map();
  EXPECT_EQ(w.take(),
            "{\n"
            "  \"tab\\tkey\": {\n"
            "    \"we\\\"ird\\n\": \"v\"\n"
            "  }\n"
            "}");
}

TEST(JsonWriter, FailKeepsTheMessage) {
  JsonWriter w;
  w.begin_seq(1);
  w.element();
  EXPECT_FALSE(w.fail("cannot write this"));
  EXPECT_EQ(w.error(), "cannot write this");
}

TEST(JsonWriter, TakeHandsOverTheText) {
  JsonWriter w;
  w.str("x");
  EXPECT_EQ(w.take(), "\"x\"");
  EXPECT_EQ(w.text(), "");
}

TEST(JsonWriter, LongOutputGrows) {
  // Many members with long strings, to exercise growth past the first buffer.
  JsonWriter w;
  const std::string long_text(1000, 'x');
  w.begin_seq(500);
  for (int k = 0; k < 500; ++k) {
    w.element();
    w.str(long_text);
  }
  w.end_seq();
  const std::string& t = w.text();
  EXPECT_EQ(t.size(), 2 + 500 * (1 + 2 + 1002) + 499 + 1);
  EXPECT_EQ(t.substr(0, 6), "[\n  \"x");
  EXPECT_EQ(t.substr(t.size() - 5), "xx\"\n]");
}

TEST(JsonWriter, CompactStyleHasNoWhitespaceAndSpellsNonFiniteFloatsForPython) {
  JsonWriter w(JsonWriter::Style::Compact);
  w.begin_struct(kCategorization);
  w.field(kCategorization, 0);
  w.str("a b\n");
  w.field(kCategorization, 1);
  w.begin_seq(7);
  for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity(), -0.0, 2.0}) {
    w.element();
    w.f64(v);
  }
  w.element();
  w.begin_map("", 2);
  w.key("k");
  w.null();
  w.key("e");
  w.begin_seq(0);
  w.end_seq();
  w.end_map();
  w.element();
  w.begin_map("", 0);
  w.end_map();
  w.end_seq();
  w.end_struct(kCategorization);
  EXPECT_EQ(w.take(), R"({"id":"a b\n","categories":[NaN,Infinity,-Infinity,-0.0,2.0,{"k":null,"e":[]},{}]})");
}

// The same values written into a std::string and into a GrowingText, past
// many steps of growth: the texts agree, in both styles.
template <class W>
bool write_mixed(W& w) {
  std::string text;
  if (!w.begin_seq(3000)) return false;
  for (int k = 0; k < 3000; ++k) {
    text.append(static_cast<std::size_t>(k % 7), static_cast<char>('a' + k % 26));
    text += k % 5 == 0 ? "\"\n\x01" : "";
    if (!w.element() || !w.begin_map("", 3) || !w.key(text) || !w.str(text) || !w.key("n") || !w.i64(-k) ||
        !w.key("f") || !w.f64(k % 3 == 0 ? 1.0 / (k + 1) : std::numeric_limits<double>::quiet_NaN()) || !w.end_map()) {
      return false;
    }
  }
  return w.end_seq();
}

TEST(JsonWriter, GrowingTextWritesWhatAStringGets) {
  for (const auto style : {JsonWriter::Style::Pretty, JsonWriter::Style::Compact}) {
    JsonWriter string_writer(style);
    json::BasicJsonWriter<json::GrowingText> growing_writer(style);
    ASSERT_TRUE(write_mixed(string_writer));
    ASSERT_TRUE(write_mixed(growing_writer));
    const std::string expected = string_writer.take();
    ASSERT_GT(expected.size(), std::size_t{1} << 20);
    json::GrowingText text = growing_writer.take();
    EXPECT_TRUE(growing_writer.text().empty());
    EXPECT_EQ(text.view(), expected);
    text.shrink_to_fit();
    EXPECT_EQ(text.capacity(), text.size());
    EXPECT_EQ(text.view(), expected);
    json::GrowingText moved = std::move(text);
    EXPECT_TRUE(text.empty());
    moved.append(3, ' ');
    EXPECT_EQ(moved.str(), expected + "   ");
  }
}

}  // namespace
}  // namespace zavlek
