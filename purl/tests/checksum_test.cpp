#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "purl.h"

namespace zavlek::purl {
namespace {

struct Case {
  const char* value;
  const char* expected;  // normalised text, or nullptr for "Invalid qualifier"
};

const Case kCases[] = {
    {"SHA256:ABCD,sha1:00", "sha1:00,sha256:abcd"},
    {"sha1:AbCdEf", "sha1:abcdef"},
    {"a:b:cd", "a:b:cd"},  // split at the last ':'
    {"sha1:", "sha1:"},
    {":", ":"},
    {"b2:22,B:11,:00", ":00,b:11,b2:22"},  // sorted by algorithm, a prefix first
    {"\xC4\xB0:00", "i\xCC\x87:00"},       // algorithm lowered with full mapping
    // Failures when parsing the value.
    {"abcd", nullptr},
    {"", nullptr},
    {"sha1:00,", nullptr},
    {",sha1:00", nullptr},
    {"sha1:00,SHA1:11", nullptr},
    // Failures when writing it back.
    {"sha1:abc", nullptr},
    {"sha1:xy", nullptr},
    {"sha1:0g", nullptr},
    {"sha1:00,md5:0", nullptr},
};

TEST(Checksum, NormalisedTextOrInvalidQualifier) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    std::string out;
    std::optional<ParseError> error;
    auto parsed = Checksum::try_from(c.value);
    if (auto* e = std::get_if<ParseError>(&parsed)) {
      error = *e;
    } else {
      error = std::get<Checksum>(parsed).write(out);
    }
    if (c.expected) {
      EXPECT_FALSE(error);
      EXPECT_EQ(out, c.expected);
    } else {
      EXPECT_EQ(error, ParseError::invalid_qualifier());
    }
  }
}

}  // namespace
}  // namespace zavlek::purl
