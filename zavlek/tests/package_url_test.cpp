// Package URLs read from YAML and written back as canonical text.
#include "models/rir/package_url.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "json/json_writer.h"
#include "models/record.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

struct WithPurl {
  purl::GenericPurl purl;
  static constexpr std::string_view kName = "WithPurl";
  static constexpr models::UnknownKeyPolicy kUnknownKeys = models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{models::Field<&WithPurl::purl>{"purl", models::Required}}; }
};

TEST(PackageUrlField, Reading) {
  struct Row {
    const char* text;
    const char* expected;  // canonical JSON string, or the error
  };
  for (const Row& row : {
           Row{"purl: pkg:NPM/%40scope/name@2", "\"pkg:npm/%40scope/name@2\""},
           Row{"purl: 'pkg:pypi/Django_Rest..Framework'", "\"pkg:pypi/django-rest-framework\""},
           Row{"purl: 123", "purl: URL scheme must be pkg at line 1 column 7"},
           Row{"purl: null", "purl: URL scheme must be pkg at line 1 column 7"},
           Row{"purl:", "purl: URL scheme must be pkg at line 1 column 6"},
           Row{"\npurl: pkg:deb/foo", "purl: Unsupported package type at line 2 column 7"},
           Row{"purl: [x]", "purl: invalid type: sequence, expected A PURL string at line 1 column 7"},
           Row{"purl: {a: 1}", "purl: invalid type: map, expected A PURL string at line 1 column 7"},
       }) {
    SCOPED_TRACE(row.text);
    static std::deque<std::string> texts;
    static std::deque<reading::TextArena> arenas;
    WithPurl out;
    std::string error = testing::read_as(texts.emplace_back(row.text), out, arenas.emplace_back());
    if (!error.empty()) {
      EXPECT_EQ(error, row.expected);
      continue;
    }
    json::JsonWriter w;
    ASSERT_TRUE(models::write(w, out.purl));
    EXPECT_EQ(w.take(), row.expected);
  }
}

TEST(PackageUrlField, AliasesAreFollowed) {
  reading::TextArena arena;
  std::vector<WithPurl> out;
  ASSERT_EQ(testing::read_as("- purl: &p pkg:Nuget/Foo.Bar\n- purl: *p\n", out, arena), "");
  EXPECT_EQ(out[1].purl.name(), "foo.bar");
}

}  // namespace
}  // namespace zavlek
