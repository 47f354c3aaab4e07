// The license-classifications document: reading, validation and JSON text.
#include "models/rir/license_classifications.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "json/json_writer.h"
#include "models/document.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::rir::LicenseClassifications;

std::string load_error(const std::string& text) { return testing::load_error<LicenseClassifications>(text); }
std::string json_of(const std::string& text) { return testing::document_json<LicenseClassifications>(text); }

struct Case {
  const char* text;
  const char* expected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LoadCases : public ::testing::TestWithParam<Case> {};
TEST_P(LoadCases, Message) { EXPECT_EQ(load_error(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    LicenseClassifications, LoadCases,
    ::testing::Values(
        Case{"", "<ok>"}, Case{"---\n", "<ok>"}, Case{"{}", "<ok>"}, Case{"categories: []\n", "<ok>"},
        Case{"categories:\ncategorizations:\n", "<ok>"},
        Case{"- a\n", "invalid type: sequence, expected struct LicenseClassifications"},
        Case{"categories: [{name: A}, {name: A, description: x}]\n",
             "Field 'categories' is invalid: duplicate license category name: A"},
        Case{"categories: [{name: A}]\ncategorizations: [{id: X, categories: [A, A]}]\n", "<ok>"},
        Case{"categorizations: [{id: MIT, categories: [B]}, {id: MIT}]\n",
             "Field 'categorizations' is invalid: duplicate license categorization id: MIT"},
        Case{"categories: [{name: Permissive}]\ncategorizations: [{id: MIT, categories: [permissive]}]\n",
             "Field 'categorizations' is invalid: categorization 'MIT' references unknown category 'permissive'"},
        Case{"categories: [{name: ~}]\ncategorizations: [{id: MIT, categories: [~]}]\n", "<ok>"},
        // A duplicate name is reported even when categorizations are wrong too.
        Case{"categories: [{name: A}, {name: A}]\ncategorizations: [{id: X}, {id: X}]\n",
             "Field 'categories' is invalid: duplicate license category name: A"},
        Case{"categorizations:\n  - id: MIT\n    category: [A]\n",
             "categorizations[0]: unknown field `category`, expected `id` or `categories` at line 3 column 5"},
        Case{"categories:\n  -\n", "categories[0]: missing field `name` at line 2 column 4"},
        Case{"categorizations:\n  - \n", "categorizations[0]: missing field `id` at line 2 column 4"},
        Case{"categories:\n  - name: [x]\n",
             "categories[0].name: invalid type: sequence, expected a string at line 2 column 11"},
        Case{"categories: *x\n", "unknown anchor at line 1 column 13"},
        Case{"colour: red\n", "unknown field `colour`, expected `categories` or `categorizations`"}));

TEST(LicenseClassifications, JsonText) {
  EXPECT_EQ(json_of(""), "{\n  \"categories\": [],\n  \"categorizations\": []\n}");
  EXPECT_EQ(json_of("categories: [{name: free}]\ncategorizations: [{id: MIT, categories: [free]}]\n"),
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
  EXPECT_EQ(json_of("categories: [{name: \"a\\t\\\"b\\\\\", description: é/}]\n"),
            "{\n  \"categories\": [\n    {\n      \"name\": \"a\\t\\\"b\\\\\",\n      \"description\": \"é/\"\n"
            "    }\n  ],\n  \"categorizations\": []\n}");
}

TEST(LicenseClassifications, KeepsOrder) {
  std::string error;
  auto doc = models::load_document<LicenseClassifications>(
      "categories: [{name: b}, {name: a}, {name: c}]\n"
      "categorizations: [{id: X, categories: [c, a, c, b]}]\n",
      error);
  ASSERT_TRUE(doc) << error;
  ASSERT_EQ(doc->root.categories.size(), 3u);
  EXPECT_EQ(doc->root.categories[0].name, "b");
  const auto& set = doc->root.categorizations[0].categories;
  ASSERT_EQ(set.size(), 3u);
  EXPECT_EQ(set[0], "c");
  EXPECT_EQ(set[1], "a");
  EXPECT_EQ(set[2], "b");
}

}  // namespace
}  // namespace zavlek
