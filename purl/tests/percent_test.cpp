#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "purl.h"

namespace zavlek::purl {
namespace {

struct DecodeCase {
  std::string input;
  std::optional<std::string> expected;  // nullopt: invalid escape
};

using Decoder = std::optional<ParseError> (*)(std::string_view, std::string&);

void check(Decoder decoder, const DecodeCase& c) {
  std::string out = "previous contents";
  const std::optional<ParseError> error = decoder(c.input, out);
  if (c.expected) {
    EXPECT_FALSE(error) << "input: " << c.input;
    EXPECT_EQ(out, *c.expected) << "input: " << c.input;
  } else {
    EXPECT_EQ(error, ParseError::invalid_escape()) << "input: " << c.input;
  }
}

TEST(Percent, Decode) {
  const DecodeCase cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"%41%62", "Ab"},
      {"%2f%2F", "//"},
      {"%C3%a9", "\xC3\xA9"},
      {"a+b", "a+b"},
      // A '%' not followed by two hexadecimal digits is text, also at the end.
      {"%", "%"},
      {"a%", "a%"},
      {"%4", "%4"},
      {"a%4", "a%4"},
      {"%zz", "%zz"},
      {"%4g", "%4g"},
      {"%g4", "%g4"},
      {"%%41", "%A"},
      {"%2541", "%41"},
      {"%00", std::string(1, '\0')},
      // The result must be UTF-8.
      {"%FF", std::nullopt},
      {"%C3", std::nullopt},
      {"a%C3", std::nullopt},
      {"%C3%28", std::nullopt},
      {"%E2%82", std::nullopt},
      {"%F0%9F%98", std::nullopt},
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
      {"%F4%90%80%80", std::nullopt},  // above U+10FFFF
      {"%ED%A0%80", std::nullopt},     // surrogate
      {"%E0%80%80", std::nullopt},     // overlong
      {"\xC3", std::nullopt},          // raw, without any escape
      {"\xC3\xA9", "\xC3\xA9"},
      {"%C3\xA9", "\xC3\xA9"},  // an escape and a raw byte form one character
  };
  for (const auto& c : cases) check(decode, c);
}

TEST(Percent, DecodeNamespace) {
  const DecodeCase cases[] = {
      {"", ""},
      {"/", ""},
      {"a", "a"},
      {"/a//b/", "a/b"},
      {"///a///b///", "a/b"},
      {"a/./b/../c", "a/./b/../c"},  // dots are kept in a namespace
      {"%40scope", "@scope"},
      {"a/%2F", std::nullopt},
      {"a%2fb", std::nullopt},
      {"a/%FF", std::nullopt},
  };
  for (const auto& c : cases) check(decode_namespace, c);
}

TEST(Percent, DecodeSubpath) {
  const DecodeCase cases[] = {
      {"", ""},
      {"a/./b/../c", "a/b/c"},
      {"/a//./b/../c/", "a/b/c"},
      {"./a", "a"},
      {"a/..", "a"},
      {"..", ""},
      {"%2E/%2e%2E/x", "x"},
      {"...", "..."},
      {".a/b.", ".a/b."},
      {"%2F", std::nullopt},
      {"./%FF", std::nullopt},
  };
  for (const auto& c : cases) check(decode_subpath, c);
}

}  // namespace
}  // namespace zavlek::purl
