#include <gtest/gtest.h>

#include <string>

#include "purl.h"
#include "test_util.h"

namespace zavlek::purl {
namespace {

using testing::canonical_or_error;

struct Case {
  const char* input;
  const char* expected;
};

// Lower-casing uses each character's full mapping and no context rules.
const Case kLowercase[] = {
    {"", ""},
    {"abc", "abc"},
    {"ABC-xyz", "abc-xyz"},
    {"\xC3\x80"
     "B",
     "\xC3\xA0"
     "b"},                      // ÀB -> àb
    {"\xC4\xB0", "i\xCC\x87"},  // İ -> i + U+0307
    {"\xC4\xB0STANBUL", "i\xCC\x87stanbul"},
    {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x83"},  // ΟΔΟΣ -> οδοσ, no final sigma
    {"\xCE\xA3"
     "A",
     "\xCF\x83"
     "a"},                                     // ΣA -> σa
    {"\xE2\x85\xA0", "\xE2\x85\xB0"},          // Ⅰ (Other_Uppercase) -> ⅰ
    {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret, outside the BMP
    {"\xE1\xBA\x9E", "\xC3\x9F"},              // ẞ -> ß
    // Upper case without a lower-case mapping stays, the rest is lowered.
    {"\xE2\x84\x82"
     "A",
     "\xE2\x84\x82"
     "a"},  // ℂA -> ℂa
    // Non-ASCII text without an upper-case character: only ASCII is lowered,
    // so a title-case letter alone is kept...
    {"\xC7\x85"
     "A",
     "\xC7\x85"
     "a"},  // ǅA -> ǅa
    {"\xC3\xA9"
     "A",
     "\xC3\xA9"
     "a"},
    // ...but lowered with everything else once an upper-case one is present.
    {"\xC7\x85\xC3\x80", "\xC7\x86\xC3\xA0"},  // ǅÀ -> ǆà
    // Bytes that are not UTF-8 are kept.
    {"\xFF"
     "A\xC3\x80",
     "\xFF"
     "a\xC3\xA0"},
};

TEST(Lowercase, FullMappingWithoutContext) {
  for (const Case& c : kLowercase) {
    EXPECT_EQ(copy_as_lowercase(c.input), c.expected) << "input: " << c.input;
    std::string in_place = c.input;
    lowercase_in_place(in_place);
    EXPECT_EQ(in_place, c.expected) << "input: " << c.input;
  }
}

TEST(Lowercase, UppercaseProperty) {
  EXPECT_TRUE(is_uppercase(U'A'));
  EXPECT_TRUE(is_uppercase(U'\u0130'));
  EXPECT_TRUE(is_uppercase(U'\u2160'));  // Other_Uppercase
  EXPECT_TRUE(is_uppercase(U'\U0001D400'));
  EXPECT_FALSE(is_uppercase(U'a'));
  EXPECT_FALSE(is_uppercase(U'\u01C5'));  // title case
  EXPECT_FALSE(is_uppercase(U'\u00DF'));
  EXPECT_FALSE(is_uppercase(U'\U0010FFFF'));
  EXPECT_EQ(unicode_version(), "15.0.0");
}

TEST(Lowercase, ThroughThePackageTypes) {
  const Case cases[] = {
      {"pkg:nuget/%C4%B0", "pkg:nuget/i%CC%87"},
      {"pkg:nuget/%CE%A3%CE%A3", "pkg:nuget/%CF%83%CF%83"},
      {"pkg:nuget/%C7%85X", "pkg:nuget/%C7%85x"},
      // pypi rebuilds a name with separators, lowering every character.
      {"pkg:pypi/%C7%85-X", "pkg:pypi/%C7%86-x"},
      {"pkg:pypi/%C7%85X", "pkg:pypi/%C7%85x"},
      {"pkg:pypi/%C4%B0_.A", "pkg:pypi/i%CC%87-a"},
      // The checksum algorithm is lowered the same way.
      {"pkg:npm/x?checksum=%C4%B0:00", "pkg:npm/x?checksum=i%CC%87:00"},
      // Other types keep the name as it is.
      {"pkg:npm/%C4%B0", "pkg:npm/%C4%B0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canonical_or_error(c.input), c.expected) << "input: " << c.input;
    EXPECT_EQ(canonical_or_error(c.expected), c.expected) << "input: " << c.input;
  }
}

}  // namespace
}  // namespace zavlek::purl
