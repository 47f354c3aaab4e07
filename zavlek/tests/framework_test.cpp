// The record framework's guarantees that every record inherits:
// enumerations declared once, value identity over nested containers, and
// field-derived identity for records held in sets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "json/json_document.h"
#include "models/enumeration.h"
#include "models/free_form.h"
#include "models/rir/package_linkage.h"
#include "tests/test_util.h"

namespace zavlek::models::rir {

// Declared the way every enumeration is; codes follow the list, whatever
// its alphabetical order.
ZAVLEK_ENUMERATION(Shade, LIGHT, DARK, ANY);

}  // namespace zavlek::models::rir

namespace zavlek {
namespace {

using models::Defaulted;
using models::Field;
using models::OrderedMap;
using models::OrderedSet;
using models::Required;
using models::Text;
using models::UnknownKeyPolicy;
using models::rir::PackageLinkage;
using models::rir::Shade;

TEST(Enumerations, OneListGivesCodesAndNames) {
  static_assert(static_cast<int>(Shade::LIGHT) == 1 && static_cast<int>(Shade::ANY) == 3);
  static_assert(models::enum_names<Shade>.name == "Shade");
  static_assert(models::enum_names<Shade>.names.size() == 3);
  static_assert(models::enum_name(Shade::DARK) == "DARK");
  static_assert(models::enum_name(PackageLinkage::PROJECT_STATIC) == "PROJECT_STATIC");
  static_assert(models::enum_name(Shade::Unset).empty());
  static_assert(models::enum_name(static_cast<Shade>(4)).empty());

  using testing::One;
  EXPECT_EQ(testing::value_of<One<Shade>>("v: ANY\n").v, Shade::ANY);
  EXPECT_EQ(testing::value_of<One<Shade>>("v: 2\n").v, Shade::DARK);
  // Code 0 is no value, and codes stop at the list's end.
  EXPECT_EQ(testing::read_error<One<Shade>>("v: 0\n"), "invalid Shade value: 0");
  EXPECT_EQ(testing::read_error<One<Shade>>("v: 4\n"), "invalid Shade value: 4");
}

// A defaulted enumeration member without an initializer stays unset when its
// key is absent; writing it must fail in words, never read past the names.
struct Linked {
  PackageLinkage linkage;
  static constexpr std::string_view kName = "Linked";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{Field<&Linked::linkage>{"linkage", Defaulted}}; }
};

TEST(Enumerations, WritingAnUnsetValueFails) {
  std::string out, error;
  Linked set = testing::value_of<Linked>("linkage: STATIC\n");
  ASSERT_TRUE(json::write_json(set, out, error)) << error;
  EXPECT_EQ(out, "{\n  \"linkage\": \"STATIC\"\n}");

  Linked unset = testing::value_of<Linked>("{}\n");
  EXPECT_FALSE(json::write_json(unset, out, error));
  EXPECT_EQ(error, "no PackageLinkage value set (code 0)");
}

// A line range, held in sets by all three fields.
struct Lines {
  Text path;
  std::uint32_t start_line = 0;
  std::uint32_t end_line = 0;

  static constexpr std::string_view kName = "Lines";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{
        Field<&Lines::path>{"path", Required},
        Field<&Lines::start_line>{"start_line", Required},
        Field<&Lines::end_line>{"end_line", Required},
    };
  }
  static constexpr bool kFieldIdentity = true;
};

// A record held in a set by every one of its fields, hashed on one.
struct Finding {
  Text license;
  Lines location;
  std::optional<double> score;
  std::vector<Text> notes;
  OrderedMap<Text, reading::JsonValue> extra;

  static constexpr std::string_view kName = "Finding";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{
        Field<&Finding::license>{"license", Required},     Field<&Finding::location>{"location", Required},
        Field<&Finding::score>{"score", models::Optional}, Field<&Finding::notes>{"notes", Defaulted},
        Field<&Finding::extra>{"extra", Defaulted},
    };
  }
  static constexpr bool kFieldIdentity = true;
};

struct Findings {
  OrderedSet<Finding> findings;
  static constexpr std::string_view kName = "Findings";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{Field<&Findings::findings>{"findings", Required}}; }
};

TEST(Identity, FieldIdentityKeepsEveryDistinctElement) {
  const std::string loc = "location: {path: a, start_line: 1, end_line: 2}";
  const std::string loc2 = "location: {path: a, start_line: 3, end_line: 4}";
  auto doc = testing::value_of<Findings>(
      "findings:\n"
      "- {license: MIT, " +
      loc +
      "}\n"
      "- {license: MIT, " +
      loc2 +
      "}\n"  // other place: kept
      "- {license: MIT, " +
      loc +
      "}\n"  // equal: dropped
      "- {license: MIT, " +
      loc +
      ", score: .nan}\n"  // a score: kept
      "- {license: MIT, " +
      loc +
      ", score: .nan}\n"  // NaN equals itself: dropped
      "- {license: MIT, " +
      loc +
      ", score: 0.0}\n"  // kept
      "- {license: MIT, " +
      loc +
      ", score: -0.0}\n"  // other bits: kept
      "- {license: MIT, " +
      loc +
      ", notes: [x, y]}\n"  // kept
      "- {license: MIT, " +
      loc +
      ", notes: [y, x]}\n"  // list order matters: kept
      "- {license: MIT, " +
      loc +
      ", extra: {k: {b: 1, a: [2]}}}\n"  // kept
      "- {license: MIT, " +
      loc +
      ", extra: {k: {a: [2], b: 1}}}\n"  // same object: dropped
      "- {license: MIT, " +
      loc +
      ", extra: {k: {a: [2.0], b: 1}}}\n"  // float, not integer: kept
      "- {license: Apache-2.0, " +
      loc + "}\n");
  std::vector<std::string> shown;
  for (const auto& f : doc.findings)
    shown.push_back(std::string(f.license) + "/" + std::to_string(f.location.start_line) + "/" +
                    (f.score ? std::to_string(std::signbit(*f.score)) + std::to_string(*f.score) : "-") + "/" +
                    std::to_string(f.notes.size()) + "/" + std::to_string(f.extra.size()));
  EXPECT_EQ(shown, (std::vector<std::string>{"MIT/1/-/0/0", "MIT/3/-/0/0", "MIT/1/0nan/0/0", "MIT/1/00.000000/0/0",
                                             "MIT/1/1-0.000000/0/0", "MIT/1/-/2/0", "MIT/1/-/2/0", "MIT/1/-/0/1",
                                             "MIT/1/-/0/1", "Apache-2.0/1/-/0/0"}));
}

TEST(Identity, SetsAndMapsCompareWhateverTheirOrder) {
  using Set = OrderedSet<Text>;
  using Map = OrderedMap<Text, std::uint64_t>;
  Set a, b, c;
  for (Text t : {"x", "y", "z"}) a.insert(t);
  for (Text t : {"z", "x", "y"}) b.insert(t);
  for (Text t : {"x", "y"}) c.insert(t);
  EXPECT_TRUE(models::value_equal(a, b));
  EXPECT_EQ(models::value_hash(a), models::value_hash(b));
  EXPECT_FALSE(models::value_equal(a, c));

  Map m1, m2, m3;
  m1.insert_or_assign("a", 1);
  m1.insert_or_assign("b", 2);
  m2.insert_or_assign("b", 2);
  m2.insert_or_assign("a", 1);
  m3.insert_or_assign("a", 1);
  m3.insert_or_assign("b", 3);
  EXPECT_TRUE(models::value_equal(m1, m2));
  EXPECT_EQ(models::value_hash(m1), models::value_hash(m2));
  EXPECT_FALSE(models::value_equal(m1, m3));

  // Optionals: none equals only none.
  EXPECT_TRUE(models::value_equal(std::optional<Text>{}, std::optional<Text>{}));
  EXPECT_FALSE(models::value_equal(std::optional<Text>{}, std::optional<Text>{""}));
}

// Sets and maps past their small linear form, through every growth of
// their index, reserved or not: repeats are found, order is insertion
// order.
TEST(Identity, LargeSetsAndMaps) {
  constexpr std::uint32_t kCount = 100000;
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < kCount; ++i) names.push_back(std::string("n").append(std::to_string(i)));
  for (bool reserved : {false, true}) {
    OrderedSet<Lines> set;
    OrderedMap<Text, std::uint64_t> map;
    if (reserved) set.reserve(kCount);
    for (std::uint32_t i = 0; i < kCount; ++i) {
      EXPECT_TRUE(set.insert({names[i], i, i + 1}));
      map.insert_or_assign(names[i], i);
      // Every element inserted so far is found again.
      if (i % 7 == 0) {
        EXPECT_FALSE(set.insert({names[i / 2], i / 2, i / 2 + 1}));
        map.insert_or_assign(names[i / 2], i);
      }
    }
    ASSERT_EQ(set.size(), std::size_t{kCount});
    ASSERT_EQ(map.size(), std::size_t{kCount});
    std::uint32_t at = 0;
    for (const auto& location : set) EXPECT_EQ(location.start_line, at++);
    for (std::uint32_t i = 0; i < kCount; i += 997) {
      ASSERT_NE(set.find({names[i], i, i + 1}), nullptr);
      EXPECT_EQ(set.find({names[i], i, i + 2}), nullptr);
      const std::uint64_t* value = map.find(names[i]);
      ASSERT_NE(value, nullptr);
      // The latest value of a repeated key.
      std::uint64_t latest = i;
      for (std::uint64_t j = 2 * i; j <= 2 * i + 1 && j < kCount; ++j)
        if (j % 7 == 0) latest = j;
      EXPECT_EQ(*value, latest);
    }
    EXPECT_EQ(map.find("missing"), nullptr);
  }
}

}  // namespace
}  // namespace zavlek
