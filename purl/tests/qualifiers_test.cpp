#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "purl.h"

namespace zavlek::purl {
namespace {

std::vector<Qualifier> items(const Qualifiers& q) { return {q.begin(), q.end()}; }

TEST(Qualifiers, ValidNames) {
  for (const char* ok : {"a", "A", "1x", "a.b", "a-b", "a_b", "Z9"}) {
    EXPECT_TRUE(is_valid_qualifier_name(ok)) << ok;
  }
  for (const char* bad : {"", "a b", "a=b", "a+b", "a%20", "\xC3\xA9", "a/b"}) {
    EXPECT_FALSE(is_valid_qualifier_name(bad)) << bad;
  }
}

TEST(Qualifiers, EntryKeepsKeysSortedLowerCaseAndUnique) {
  Qualifiers q;
  for (const char* key : {"b", "A", "ab", "a-b", "C"}) {
    auto e = q.entry(key);
    ASSERT_TRUE(std::holds_alternative<VacantEntry>(e)) << key;
    std::get<VacantEntry>(e).insert(std::string("v_") + key);
  }
  EXPECT_EQ(items(q),
            (std::vector<Qualifier>{{"a", "v_A"}, {"a-b", "v_a-b"}, {"ab", "v_ab"}, {"b", "v_b"}, {"c", "v_C"}}));

  const auto occupied = q.entry("AB");
  ASSERT_TRUE(std::holds_alternative<OccupiedEntry>(occupied));
  EXPECT_EQ(std::get<OccupiedEntry>(occupied).index, 2u);

  const auto vacant = q.entry("aa");
  ASSERT_TRUE(std::holds_alternative<VacantEntry>(vacant));
  EXPECT_EQ(std::get<VacantEntry>(vacant).index(), 2u);  // between a-b and ab

  const auto invalid = q.entry("a b");
  ASSERT_TRUE(std::holds_alternative<ParseError>(invalid));
  EXPECT_EQ(std::get<ParseError>(invalid), ParseError::invalid_qualifier());

  ASSERT_NE(q.get("C"), nullptr);
  EXPECT_EQ(*q.get("C"), "v_C");
  EXPECT_EQ(q.get("d"), nullptr);

  q.retain([](const Qualifier& x) { return x.key.size() == 1; });
  EXPECT_EQ(items(q), (std::vector<Qualifier>{{"a", "v_A"}, {"b", "v_b"}, {"c", "v_C"}}));
}

TEST(Qualifiers, Decode) {
  struct Case {
    const char* text;
    std::vector<Qualifier> expected;
    std::optional<ParseError> error;
  };
  const auto invalid = ParseError::invalid_qualifier();
  const auto escape = ParseError::invalid_escape();
  const Case cases[] = {
      {"a=1", {{"a", "1"}}, {}},
      {"b=2&A=1", {{"a", "1"}, {"b", "2"}}, {}},
      {"a=b=c", {{"a", "b=c"}}, {}},
      {"a=1+2", {{"a", "1+2"}}, {}},
      {"a=%20", {{"a", " "}}, {}},
      {"a=", {}, {}},
      {"a=&a=1", {{"a", "1"}}, {}},
      {"a=&A=&a=x", {{"a", "x"}}, {}},
      {"", {}, invalid},
      {"&", {}, invalid},
      {"a=1&", {}, invalid},
      {"a=1&&b=2", {}, invalid},
      {"a", {}, invalid},
      {"=1", {}, invalid},
      {"a%20b=1", {}, invalid},
      {"%61=1", {}, invalid},  // keys are not decoded
      {"a=1&A=2", {}, invalid},
      {"a=1&a=", {}, invalid},
      {"a=%FF", {}, escape},
  };
  for (const Case& c : cases) {
    Qualifiers q;
    std::get<VacantEntry>(q.entry("stale")).insert("x");
    const auto error = decode_qualifiers(c.text, q);
    EXPECT_EQ(error, c.error) << "text: " << c.text;
    if (!c.error) {
      EXPECT_EQ(items(q), c.expected) << "text: " << c.text;
    }
  }
}

TEST(Builder, DropsEmptyValuesThenNormalisesTheChecksum) {
  Qualifiers q;
  std::get<VacantEntry>(q.entry("empty")).insert("");
  std::get<VacantEntry>(q.entry("Checksum")).insert("SHA1:AA,md5:0B");
  PurlParts parts;
  parts.name = "x";
  parts.qualifiers = q;
  PurlResult r = GenericPurlBuilder::build(PackageType::Npm, parts);
  ASSERT_TRUE(std::holds_alternative<GenericPurl>(r));
  EXPECT_EQ(to_string(std::get<GenericPurl>(r)), "pkg:npm/x?checksum=md5:0b,sha1:aa");

  PurlParts bad;
  bad.name = "x";
  std::get<VacantEntry>(bad.qualifiers.entry("checksum")).insert("sha1:0");
  r = GenericPurlBuilder::build(PackageType::Npm, bad);
  ASSERT_TRUE(std::holds_alternative<PackageError>(r));
  EXPECT_EQ(std::get<PackageError>(r).message(), "Invalid qualifier");
}

}  // namespace
}  // namespace zavlek::purl
