// Messages quote input values up to a bound: a longer value is cut, with the
// count of what was left out, so neither one huge scalar nor a small text
// whose aliases stand for a huge value makes a message of that size.
#include "reading/quoted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/rir/license_classifications.h"
#include "models/rir/severity.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::Field;
using models::Required;
using models::Text;
using models::UnknownKeyPolicy;
using models::rir::LicenseClassifications;
using models::rir::Severity;
using reading::kQuoteLimit;
using testing::read_error;
using testing::Row;

struct Named {
  Text name;
  static constexpr std::string_view kName = "Named";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{Field<&Named::name>{"name", Required}}; }
};

// An ASCII value as a message quotes it: whole up to the bound, else its
// first kQuoteLimit characters and the count of the others.
std::string cut(const std::string& value) {
  if (value.size() <= kQuoteLimit) return value;
  std::size_t left = value.size() - kQuoteLimit;
  return value.substr(0, kQuoteLimit) + "... (" + std::to_string(left) +
         (left == 1 ? " more character)" : " more characters)");
}

std::string repeat(const std::string& s, int n, const std::string& separator) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? separator : "") + s;
  return out;
}

std::string sequence_form(const std::string& item, int n) { return "Sequence [" + repeat(item, n, ", ") + "]"; }

TEST(QuotedValues, LongScalarsAreCutBetweenCharacters) {
  const std::string x(4094, 'x');
  std::string e_acute;
  for (int i = 0; i < 5000; ++i) e_acute += "\xc3\xa9";
  std::string shown_e_acute;
  for (int i = 0; i < 4095; ++i) shown_e_acute += "\xc3\xa9";
  auto boolean = [](const std::string& shown) { return "invalid type: string " + shown + ", expected a boolean"; };
  for (const Row& row : std::vector<Row>{
           // Quoted, exactly at the bound: whole.
           {x, boolean("\"" + x + "\"")},
           {x + "y", boolean("\"" + x + "y... (1 more character)")},
           {x + "yz", boolean("\"" + x + "y... (2 more characters)")},
           // Counted in characters, not bytes.
           {e_acute, boolean("\"" + shown_e_acute + "... (906 more characters)")},
           // Cut after exactly that many characters, in an escape too.
           {"\"" + x + "\\n\"", boolean("\"" + x + "\\... (2 more characters)")},
       }) {
    SCOPED_TRACE(row.text.size());
    EXPECT_EQ(read_error<bool>(row.text), row.expected);
  }
  const std::string key(5000, 'k');
  EXPECT_EQ(read_error<Named>("? " + key + "\n: 1"),
            "unknown field `" + cut(key) + "`, expected `name` at line 1 column 3");
  EXPECT_EQ(read_error<Severity>(key), "invalid Severity value: " + cut(key));
  EXPECT_EQ(testing::load_error<LicenseClassifications>("categories: [{name: " + key + "}, {name: " + key + "}]"),
            "Field 'categories' is invalid: duplicate license category name: " + cut(key));
}

// Values given where an enumeration is expected, which aliases make large:
// the message holds the start of the debug form and the count of the rest.
TEST(QuotedValues, AliasedValuesAreCut) {
  const std::string x = "String(\"x\")";
  // Lists of lists, ten to each.
  const std::string a = sequence_form(x, 10);
  const std::string b = sequence_form(a, 10);
  const std::string c = sequence_form(b, 10);
  std::string text =
      "[&a [" + repeat("x", 10, ", ") + "], &b [" + repeat("*a", 10, ", ") + "], [" + repeat("*b", 10, ", ") + "]]";
  EXPECT_EQ(read_error<Severity>(text), "invalid Severity value: " + cut("Sequence [" + a + ", " + b + ", " + c + "]"));

  // A node of a thousand replayed a hundred times, near the repetition
  // limit: a debug form of 1.3 million characters.
  const std::string big = sequence_form(x, 1000);
  text = "[&a [" + repeat("x", 1000, ", ") + "], [" + repeat("*a", 100, ", ") + "]]";
  const std::string full = "Sequence [" + big + ", " + sequence_form(big, 100) + "]";
  ASSERT_GT(full.size(), 1'000'000u);
  std::string message = read_error<Severity>(text);
  EXPECT_EQ(message, "invalid Severity value: " + cut(full));
  EXPECT_LT(message.size(), kQuoteLimit + 100);

  // Long texts replayed many times: a string with an escape, a tag; and maps.
  const std::string y = "String(\"" + std::string(100, 'y') + "\\t\")";
  text = "[&s \"" + std::string(100, 'y') + "\\t\", " + repeat("*s", 300, ", ") + "]";
  EXPECT_EQ(read_error<Severity>(text), "invalid Severity value: " + cut(sequence_form(y, 301)));
  const std::string tag(100, 't');
  const std::string tagged = "TaggedValue { tag: !" + tag + ", value: String(\"x\") }";
  text = "[&t !" + tag + " x, " + repeat("*t", 300, ", ") + "]";
  EXPECT_EQ(read_error<Severity>(text), "invalid Severity value: " + cut(sequence_form(tagged, 301)));
  const std::string m =
      "Mapping {\"a\": TaggedValue { tag: !t, value: Number(1) }, \"b\\n\": Sequence [Null, Bool(true), "
      "Number(1.5)], 7: Mapping {}}";
  text = "[&m {a: !t 1, \"b\\n\": [~, true, 1.5], 7: {}}, " + repeat("*m", 60, ", ") + "]";
  EXPECT_EQ(read_error<Severity>(text), "invalid Severity value: " + cut(sequence_form(m, 61)));
}

}  // namespace
}  // namespace zavlek
