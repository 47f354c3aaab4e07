#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "purl.h"
#include "test_util.h"

namespace zavlek::purl {
namespace {

GenericPurl build_ok(PackageType type, PurlParts parts) {
  PurlResult r = GenericPurlBuilder::build(type, std::move(parts));
  if (auto* e = std::get_if<PackageError>(&r)) {
    ADD_FAILURE() << e->message();
    return {};
  }
  return std::get<GenericPurl>(std::move(r));
}

// Every printable ASCII character that any set treats specially, plus a
// control byte, DEL and a non-ASCII character, in one component.
constexpr const char* kSpecial = "a b\"#%&+<>?@`{}/=:~\x01\x7F\xC3\xA9";

TEST(Format, EachComponentUsesItsOwnEncodeSet) {
  PurlParts parts;
  parts.namespace_ = kSpecial;
  parts.name = kSpecial;
  parts.version = kSpecial;
  parts.subpath = kSpecial;
  Qualifiers q;
  std::get<VacantEntry>(q.entry("k")).insert(kSpecial);
  parts.qualifiers = q;
  const GenericPurl purl = build_ok(PackageType::Npm, parts);

  const std::string ns = "a%20b%22%23%25&+%3C%3E%3F%40%60%7B%7D/=:~%01%7F%C3%A9";
  const std::string name = "a%20b%22%23%25&+%3C%3E%3F%40%60%7B%7D%2F=:~%01%7F%C3%A9";
  const std::string version = ns;
  const std::string qualifier = "a%20b%22%23%25%26%2B%3C%3E%3F%40`{}/=:~%01%7F%C3%A9";
  const std::string subpath = "a%20b%22%23%25&+%3C%3E%3F%40%60{}/=:~%01%7F%C3%A9";
  EXPECT_EQ(to_string(purl), "pkg:npm/" + ns + "/" + name + "@" + version + "?k=" + qualifier + "#" + subpath);
}

TEST(Format, EveryByteOfASetIsEscapedInUpperCaseHex) {
  struct SetCase {
    const char* label;
    AsciiSet set;
    const char* printable_members;
  };
  const SetCase sets[] = {
      {"namespace", NAMESPACE_ENCODE_SET, " \"#%<>?@`{}"},
      {"name", NAME_ENCODE_SET, " \"#%<>?@`{}/"},
      {"subpath", SUBPATH_ENCODE_SET, " \"#%<>?@`"},
      {"qualifier", QUALIFIER_ENCODE_SET, " \"#%&+<>?@"},
  };
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const SetCase& s : sets) {
    SCOPED_TRACE(s.label);
    const std::string_view printable = s.printable_members;
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      const bool member = b < 0x20 || b >= 0x7F || printable.find(c) != std::string_view::npos;
      std::string out;
      percent_encode(std::string_view(&c, 1), s.set, out);
      if (member) {
        EXPECT_EQ(out, std::string({'%', kHex[b >> 4], kHex[b & 15]})) << "byte " << b;
      } else {
        EXPECT_EQ(out, std::string(1, c)) << "byte " << b;
      }
    }
  }
}

TEST(Format, WritesUnencodedRunsWholeAndStopsWhenTheSinkFails) {
  const GenericPurl purl = testing::parse_ok("pkg:npm/ab%20cd@1?x=y");
  std::vector<std::string> pieces;
  ASSERT_TRUE(purl.fmt([&](std::string_view s) { pieces.emplace_back(s); }));
  EXPECT_EQ(pieces, (std::vector<std::string>{"pkg:", "npm", "/", "ab", "%20", "cd", "@", "1", "?", "x", "=", "y"}));

  for (std::size_t limit = 0; limit < pieces.size(); ++limit) {
    std::string out;
    std::size_t calls = 0;
    const bool ok = purl.fmt([&](std::string_view s) {
      if (calls++ == limit) return false;
      out.append(s);
      return true;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(calls, limit + 1) << "no write after the failing one";
    EXPECT_EQ(out, std::string("pkg:npm/ab%20cd@1?x=y").substr(0, out.size()));
  }
}

TEST(Format, AppendsToExistingText) {
  std::string out = "purl: ";
  format(testing::parse_ok("pkg:NPM/foo"), out);
  EXPECT_EQ(out, "purl: pkg:npm/foo");
}

}  // namespace
}  // namespace zavlek::purl
