// ASCII scans and UTF-8 validation, decoding, encoding and counting.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zavlek {
namespace {

namespace utf8 = base::utf8;

// Well-formedness decided the way the standard states it, written
// independently of the code under test: decode by the lead byte's length,
// then reject overlong forms, surrogates and code points above U+10FFFF.
std::size_t reference_length(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return 1;
  std::size_t len;
  char32_t cp;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool reference_valid(std::string_view s) {
  while (!s.empty()) {
    const std::size_t len = reference_length(s);
    if (len == 0) return false;
    s.remove_prefix(len);
  }
  return true;
}

std::string bytes(std::initializer_list<unsigned> list) {
  std::string s;
  for (unsigned b : list) s += static_cast<char>(b);
  return s;
}

TEST(Ascii, PrefixFindsTheFirstOtherByteWherever) {
  // Every length around a word and every position of the first byte beyond
  // ASCII, so that both the word steps and the byte steps find it.
  for (std::size_t n = 0; n <= 27; ++n) {
    const std::string ascii(n, 'a');
    EXPECT_EQ(base::ascii_prefix(ascii), n);
    EXPECT_TRUE(base::is_ascii(ascii));
    for (std::size_t at = 0; at < n; ++at) {
      for (const unsigned char other : {0x80, 0xC3, 0xFF}) {
        std::string text = ascii;
        text[at] = static_cast<char>(other);
        if (at + 1 < n) text[at + 1] = static_cast<char>(0x80);  // more after it
        EXPECT_EQ(base::ascii_prefix(text), at) << n << " " << at;
        EXPECT_FALSE(base::is_ascii(text));
      }
    }
  }
  // The view's own bytes only: what follows it in memory does not count.
  const std::string text = "abcdefghij\xC3\xA9";
  EXPECT_TRUE(base::is_ascii(std::string_view(text).substr(0, 10)));
  EXPECT_EQ(base::ascii_prefix(std::string_view(text).substr(2, 9)), 8u);
}

TEST(Utf8, ValidityTable) {
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII \x7F", true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {bytes({0xC2, 0x80}), true},              // U+0080
      {bytes({0xDF, 0xBF}), true},              // U+07FF
      {bytes({0xE0, 0xA0, 0x80}), true},        // U+0800
      {bytes({0xED, 0x9F, 0xBF}), true},        // U+D7FF
      {bytes({0xEE, 0x80, 0x80}), true},        // U+E000
      {bytes({0xEF, 0xBF, 0xBF}), true},        // U+FFFF
      {bytes({0xF0, 0x90, 0x80, 0x80}), true},  // U+10000
      {bytes({0xF4, 0x8F, 0xBF, 0xBF}), true},  // U+10FFFF
      {bytes({0x80}), false},                   // a continuation byte alone
      {bytes({0xBF}), false},
      {bytes({0xC0, 0x80}), false},              // overlong NUL
      {bytes({0xC1, 0xBF}), false},              // overlong
      {bytes({0xE0, 0x9F, 0xBF}), false},        // overlong
      {bytes({0xF0, 0x8F, 0xBF, 0xBF}), false},  // overlong
      {bytes({0xED, 0xA0, 0x80}), false},        // U+D800, a surrogate
      {bytes({0xED, 0xBF, 0xBF}), false},        // U+DFFF
      {bytes({0xF4, 0x90, 0x80, 0x80}), false},  // above U+10FFFF
      {bytes({0xF5, 0x80, 0x80, 0x80}), false},
      {bytes({0xFE}), false},
      {bytes({0xFF}), false},
      {bytes({0xC3}), false},  // cut short
      {bytes({0xE2, 0x82}), false},
      {bytes({0xF0, 0x9F, 0x98}), false},
      {bytes({0xE2, 0x28, 0xA1}), false},  // a second byte that is none
      {bytes({0xE2, 0x82, 0x28}), false},  // a third byte that is none
      {bytes({0xF0, 0x9F, 0x98, 0x28}), false},
  };
  for (const auto& c : cases) {
    // After ASCII of every length around a word, and followed by ASCII, so
    // that the character is met by the word steps and the byte steps alike.
    for (std::size_t before = 0; before <= 17; ++before) {
      for (const std::string_view after : {"", "z", "0123456789"}) {
        const std::string text = std::string(before, 'a') + c.text + std::string(after);
        EXPECT_EQ(utf8::is_valid(text), c.valid) << ::testing::PrintToString(c.text) << " after " << before;
      }
    }
  }
}

// Every lead byte with every second byte, and the bytes after them from
// the edges of the continuation range and beyond: the checks of each byte
// agree with the standard's rules.
TEST(Utf8, ValidityAgreesWithTheStandardsRules) {
  for (unsigned lead = 0; lead < 256; ++lead) {
    for (unsigned second = 0; second < 256; ++second) {
      for (const unsigned rest : {0x7Fu, 0x80u, 0xBFu, 0xC0u}) {
        for (std::size_t size = 1; size <= 4; ++size) {
          std::string s = bytes({lead, second, rest, rest}).substr(0, size);
          const std::size_t expected = reference_length(s);
          char32_t cp = 0;
          const std::size_t decoded = utf8::decode(s, 0, cp);
          ASSERT_EQ(decoded, expected) << ::testing::PrintToString(s);
          if (expected != 0) {
            // The encoding of the decoded code point is the text again.
            std::string again;
            utf8::append(cp, again);
            EXPECT_EQ(again, s.substr(0, expected));
          }
          ASSERT_EQ(utf8::is_valid(s), reference_valid(s)) << ::testing::PrintToString(s);
        }
      }
    }
  }
}

TEST(Utf8, EveryCodePointRoundTrips) {
  std::string text;
  std::uint64_t count = 0;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    char buffer[4];
    const std::size_t n = utf8::encode(cp, buffer);
    ASSERT_EQ(n, cp < 0x80 ? 1u : cp < 0x800 ? 2u : cp < 0x10000 ? 3u : 4u);
    const std::string_view one(buffer, n);
    char32_t back = 0;
    ASSERT_EQ(utf8::decode(one, 0, back), n);
    ASSERT_EQ(back, cp);
    ASSERT_EQ(utf8::sequence_length(static_cast<unsigned char>(buffer[0])), n);
    text.append(one);
    ++count;
  }
  EXPECT_TRUE(utf8::is_valid(text));
  EXPECT_EQ(utf8::count_characters(text), count);
}

TEST(Utf8, KnownEncodings) {
  const struct {
    char32_t cp;
    std::string_view text;
  } cases[] = {
      {U'A', "A"},
      {0xE9, "\xC3\xA9"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xFFFD, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string out = "<";
    utf8::append(c.cp, out);
    EXPECT_EQ(out, std::string("<").append(c.text));
    char32_t cp = 0;
    EXPECT_EQ(utf8::decode(std::string("x").append(c.text), 1, cp), c.text.size());
    EXPECT_EQ(cp, c.cp);
  }
}

TEST(Utf8, CountsCharactersOfAnyLength) {
  // The bytes that start characters, whatever follows them: ASCII, leads
  // and continuation bytes at every place of a word and of the tail.
  const std::string pattern = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z\x80\xFF";
  for (std::size_t n = 0; n <= 3 * pattern.size(); ++n) {
    std::string text;
    while (text.size() < n) text += pattern;
    text.resize(n);
    std::uint64_t expected = 0;
    for (const char c : text) expected += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_EQ(utf8::count_characters(text), expected) << n;
  }
}

TEST(Utf8, WholePrefixLeavesACharacterStillToCome) {
  const struct {
    std::string text;
    std::size_t whole;
  } cases[] = {
      {"", 0},
      {"a", 1},
      {"ab", 2},
      {"\xC3\xA9", 2},
      {"a\xC3", 1},
      {"a\xE2\x82", 1},
      {"a\xE2", 1},
      {"a\xE2\x82\xAC", 4},
      {"a\xF0", 1},
      {"a\xF0\x9F", 1},
      {"a\xF0\x9F\x98", 1},
      {"a\xF0\x9F\x98\x80", 5},
      // Not text: judged by the lead bytes alone, and left to the check of
      // validity.
      {"a\x80\x80\x80", 4},
      {"a\xFF", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8::whole_prefix(c.text), c.whole) << ::testing::PrintToString(c.text);
}

}  // namespace
}  // namespace zavlek
