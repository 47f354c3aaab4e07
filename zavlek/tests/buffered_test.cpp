// Buffered records, enumerations, free-form values and scalar coercion.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "json/json_writer.h"
#include "models/free_form.h"
#include "models/rir/coerce.h"
#include "models/rir/license_source.h"
#include "models/rir/package_linkage.h"
#include "models/rir/severity.h"
#include "models/rir/source_code_origin.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::Defaulted;
using models::Field;
using models::Optional;
using models::OrderedMap;
using models::OrderedSet;
using models::Required;
using models::Text;
using models::UnknownKeyPolicy;
using models::rir::LicenseSource;
using models::rir::PackageLinkage;
using models::rir::Severity;
using models::rir::SourceCodeOrigin;
using reading::JsonValue;
using testing::BufferedCodec;
using testing::One;
using testing::read_error;
using testing::value_of;

template <class T>
using Buffered = One<T, BufferedCodec<T>>;
using TextMap = OrderedMap<Text, Text>;

TEST(Buffered, StricterThanDirect) {
  struct Row {
    const char* value;
    const char* direct_string;
    const char* buffered_string;
    const char* direct_u32;
    const char* buffered_u32;
  };
  const char* ok = "<ok>";
  for (const Row& row : {
           Row{"5", ok, "invalid type: integer `5`, expected a string", ok, ok},
           Row{"'5'", ok, ok, "v: invalid type: string \"5\", expected u32 at line 1 column 4",
               "invalid type: string \"5\", expected u32"},
           Row{"", ok, "invalid type: unit value, expected a string",
               "v: invalid type: unit value, expected u32 at line 1 column 3",
               "invalid type: unit value, expected u32"},
           Row{"~", ok, "invalid type: unit value, expected a string",
               "v: invalid type: unit value, expected u32 at line 1 column 4",
               "invalid type: unit value, expected u32"},
           Row{"true", ok, "invalid type: boolean `true`, expected a string",
               "v: invalid type: boolean `true`, expected u32 at line 1 column 4",
               "invalid type: boolean `true`, expected u32"},
           Row{"-1", ok, "invalid type: integer `-1`, expected a string",
               "v: invalid type: integer `-1`, expected u32 at line 1 column 4",
               "invalid value: integer `-1`, expected u32"},
           Row{"4294967296", ok, "invalid type: integer `4294967296`, expected a string",
               "v: invalid value: integer `4294967296`, expected u32 at line 1 column 4",
               "invalid value: integer `4294967296`, expected u32"},
           Row{"1.5", ok, "invalid type: floating point `1.5`, expected a string",
               "v: invalid type: floating point `1.5`, expected u32 at line 1 column 4",
               "invalid type: floating point `1.5`, expected u32"},
       }) {
    SCOPED_TRACE(row.value);
    std::string text = std::string("v: ") + row.value + "\n";
    EXPECT_EQ(read_error<One<Text>>(text), row.direct_string);
    EXPECT_EQ(read_error<Buffered<Text>>(text), row.buffered_string);
    EXPECT_EQ(read_error<One<std::uint32_t>>(text), row.direct_u32);
    EXPECT_EQ(read_error<Buffered<std::uint32_t>>(text), row.buffered_u32);
  }
  EXPECT_EQ(read_error<Buffered<std::uint64_t>>("v: -3"), "invalid value: integer `-3`, expected u64");
  EXPECT_EQ(read_error<Buffered<Text>>("v: !x 5"),
            "v: untagged and internally tagged enums do not support enum input at line 1 column 4");
  EXPECT_EQ(read_error<Buffered<Text>>("v: [a, !x 5]"),
            "v[1]: untagged and internally tagged enums do not support enum input at line 1 column 8");
  EXPECT_EQ(read_error<Buffered<Text>>("v: 18446744073709551616"),
            "v: invalid type: integer `18446744073709551616` as u128, expected any value at line 1 column 4");
  EXPECT_EQ(read_error<Buffered<Text>>("v: -9223372036854775809"),
            "v: invalid type: integer `-9223372036854775809` as i128, expected any value at line 1 column 4");
}

// Errors from a buffer take the position of the mapping read directly around it.
TEST(Buffered, ErrorPosition) {
  EXPECT_EQ(read_error<std::vector<Buffered<Text>>>("- v: a\n- v: 5\n"),
            ".[1]: invalid type: integer `5`, expected a string at line 2 column 3");
}

struct Vcs {
  Text type;
  Text url;
  Text revision;
  Text path;
  static constexpr std::string_view kName = "Vcs";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return models::Fields{Field<&Vcs::type>{"type", Defaulted}, Field<&Vcs::url>{"url", Defaulted},
                          Field<&Vcs::revision>{"revision", Required}, Field<&Vcs::path>{"path", Defaulted}};
  }
};

struct Pair {
  Text first;
  Text second;
  static constexpr std::string_view kName = "Pair";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return models::Fields{Field<&Pair::first>{"first", Required}, Field<&Pair::second>{"second", Required}};
  }
};

struct Single {
  std::optional<Text> only;
  static constexpr std::string_view kName = "Single";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() { return models::Fields{Field<&Single::only>{"only", Optional}}; }
};

TEST(Buffered, PositionalSequences) {
  struct Row {
    const char* value;
    const char* vcs;
    const char* pair;
    const char* single;
  };
  for (const Row& row : {
           Row{"[]", "invalid length 2, expected struct Vcs with 4 elements",
               "invalid length 0, expected struct Pair with 2 elements", "<ok>"},
           Row{"[a]", "invalid length 2, expected struct Vcs with 4 elements",
               "invalid length 1, expected struct Pair with 2 elements", "<ok>"},
           Row{"[a, b]", "invalid length 2, expected struct Vcs with 4 elements", "<ok>",
               "invalid length 2, expected 1 element in sequence"},
           Row{"[a, b, c]", "<ok>", "invalid length 3, expected 2 elements in sequence",
               "invalid length 3, expected 1 element in sequence"},
           Row{"[a, b, c, d]", "<ok>", "invalid length 4, expected 2 elements in sequence",
               "invalid length 4, expected 1 element in sequence"},
           Row{"[a, b, c, d, e]", "invalid length 5, expected 4 elements in sequence",
               "invalid length 5, expected 2 elements in sequence", "invalid length 5, expected 1 element in sequence"},
       }) {
    SCOPED_TRACE(row.value);
    std::string text = std::string("v: ") + row.value + "\n";
    EXPECT_EQ(read_error<Buffered<Vcs>>(text), row.vcs);
    EXPECT_EQ(read_error<Buffered<Pair>>(text), row.pair);
    EXPECT_EQ(read_error<Buffered<Single>>(text), row.single);
  }
  auto v = value_of<Buffered<Vcs>>("v: [git, u, r]\n").v;
  EXPECT_EQ(v.type, "git");
  EXPECT_EQ(v.revision, "r");
  EXPECT_EQ(v.path, "");
}

TEST(Buffered, Mappings) {
  auto v = value_of<Buffered<Vcs>>("v: {2: r, 0: git, 9: skipped, other: [x]}\n").v;
  EXPECT_EQ(v.type, "git");
  EXPECT_EQ(v.revision, "r");
  EXPECT_EQ(read_error<Buffered<Vcs>>("v: {revision: a, 2: b}"), "duplicate field `revision`");
  EXPECT_EQ(read_error<Buffered<Vcs>>("v: {url: a}"), "missing field `revision`");
  EXPECT_EQ(read_error<Buffered<Vcs>>("v: {-1: a}"), "invalid type: integer `-1`, expected field identifier");
  EXPECT_EQ(read_error<Buffered<Vcs>>("v: {[a]: a}"), "invalid type: sequence, expected field identifier");
  EXPECT_EQ(read_error<Buffered<Vcs>>("v: {revision: 1234}"), "invalid type: integer `1234`, expected a string");
  EXPECT_EQ(read_error<Buffered<Vcs>>("v:"), "invalid type: unit value, expected struct Vcs");
  EXPECT_EQ(read_error<Buffered<Vcs>>("v: x"), "invalid type: string \"x\", expected struct Vcs");
  EXPECT_FALSE(value_of<Buffered<Single>>("v: {only: ~}").v.only);
  EXPECT_EQ(read_error<Buffered<TextMap>>("v: {a: 1}"), "invalid type: integer `1`, expected a string");
  auto m = value_of<Buffered<TextMap>>("v: {PATH: a, PATH: b}").v;
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(*m.find("PATH"), "b");
}

template <class E>
std::string enum_error(const std::string& value) {
  return read_error<One<E>>("v: " + value + "\n");
}

TEST(Enumerations, ReadByNameOrCode) {
  EXPECT_EQ(value_of<One<Severity>>("v: 1").v, Severity::HINT);
  EXPECT_EQ(value_of<One<Severity>>("v: HINT").v, Severity::HINT);
  EXPECT_EQ(value_of<One<Severity>>("v: 'HINT'").v, Severity::HINT);
  EXPECT_EQ(value_of<One<Severity>>("v: 3").v, Severity::ERROR);
  EXPECT_EQ(value_of<One<Severity>>("v: 0x2").v, Severity::WARNING);
  EXPECT_EQ(value_of<One<PackageLinkage>>("v: 4").v, PackageLinkage::PROJECT_STATIC);
  EXPECT_EQ(value_of<One<PackageLinkage>>("v: PROJECT_DYNAMIC").v, PackageLinkage::PROJECT_DYNAMIC);
  EXPECT_EQ(value_of<One<SourceCodeOrigin>>("v: ARTIFACT").v, SourceCodeOrigin::ARTIFACT);
  EXPECT_EQ(value_of<One<LicenseSource>>("v: 3").v, LicenseSource::DETECTED);

  EXPECT_EQ(value_of<One<Severity>>("v: +1").v, Severity::HINT);
  EXPECT_EQ(value_of<One<Severity>>("v: 0x1").v, Severity::HINT);

  // What every enumeration refuses, whatever its names: tested here once.
  // Each enumeration's own names and codes, and where its codes end, are
  // tested with its records.
  struct Row {
    const char* value;
    const char* shown;
  };
  for (const Row& row : {Row{"0", "0"},
                         Row{"4", "4"},
                         Row{"-1", "-1"},
                         Row{"1.0", "1.0"},
                         Row{"2.5e0", "2.5"},
                         Row{"1e3", "1000.0"},
                         Row{".nan", ".nan"},
                         Row{"-.inf", "-.inf"},
                         Row{"hint", "hint"},
                         Row{"Warning", "Warning"},
                         Row{"' HINT'", " HINT"},
                         Row{"'1'", "1"},
                         Row{"FATAL", "FATAL"},
                         Row{"", "Null"},
                         Row{"~", "Null"},
                         Row{"true", "Bool(true)"},
                         Row{"[1]", "Sequence [Number(1)]"},
                         Row{"[1, a]", "Sequence [Number(1), String(\"a\")]"},
                         Row{"{a: 1, 2: ~, true: b}", "Mapping {\"a\": Number(1), 2: Null, true: String(\"b\")}"},
                         Row{"!x HINT", "TaggedValue { tag: !x, value: String(\"HINT\") }"},
                         Row{"!x [1]", "TaggedValue { tag: !x, value: Sequence [Number(1)] }"},
                         Row{"\"a\\tb\"", "a\tb"}}) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(enum_error<Severity>(row.value), std::string("invalid Severity value: ") + row.shown);
  }
  EXPECT_EQ(enum_error<PackageLinkage>("5"), "invalid PackageLinkage value: 5");
  EXPECT_EQ(enum_error<SourceCodeOrigin>("vcs"), "invalid SourceCodeOrigin value: vcs");
  EXPECT_EQ(enum_error<LicenseSource>("4"), "invalid LicenseSource value: 4");
  // The message takes the enclosing mapping's position, not the value's.
  EXPECT_EQ(read_error<One<Severity>>("\nv: 9\n"), "invalid Severity value: 9 at line 2 column 1");
  // A failure inside the value is its own, unchanged.
  EXPECT_EQ(enum_error<Severity>("{a: 1, a: 2}"), "v: duplicate entry with key \"a\" at line 1 column 4");
}

TEST(Enumerations, Forms) {
  using Origins = std::optional<std::vector<SourceCodeOrigin>>;
  EXPECT_FALSE(value_of<One<Origins>>("v:").v);
  EXPECT_FALSE(value_of<One<Origins>>("v: ~").v);
  EXPECT_EQ(value_of<One<Origins>>("v: []").v->size(), 0u);
  EXPECT_EQ(value_of<One<Origins>>("v: [VCS, VCS]").v->size(), 2u);
  EXPECT_EQ(read_error<One<Origins>>("v:\n  - VCS\n  - 7\n"),
            "v: invalid SourceCodeOrigin value: 7 at line 2 column 3");
  EXPECT_EQ(read_error<One<Origins>>("v: x"), "v: invalid type: string \"x\", expected a sequence at line 1 column 4");

  using Sources = OrderedSet<LicenseSource>;
  EXPECT_EQ(value_of<One<Sources>>("v: [DECLARED, 2, DETECTED]").v.size(), 2u);
  EXPECT_EQ(value_of<One<Sources>>("v:").v.size(), 0u);
  EXPECT_EQ(read_error<One<Sources>>("v: ~"), "v: invalid type: unit value, expected a sequence at line 1 column 4");
  EXPECT_FALSE(value_of<One<std::optional<SourceCodeOrigin>>>("v: null").v);

  json::JsonWriter w;
  models::write(w, value_of<One<Origins>>("v: [VCS, 2]").v);
  EXPECT_EQ(w.take(), "[\n  \"VCS\",\n  \"ARTIFACT\"\n]");
  models::write(w, Origins{});
  EXPECT_EQ(w.take(), "null");
}

TEST(FreeForm, ObjectsSortedLaterWins) {
  auto v = value_of<One<JsonValue>>("v: {b: 1, a: [x, 2.5, ~], b: 3}").v;
  ASSERT_EQ(v.kind, JsonValue::Kind::Object);
  ASSERT_EQ(v.members.size(), 2u);
  EXPECT_EQ(v.members[0].first, "a");
  EXPECT_EQ(v.members[1].first, "b");
  EXPECT_EQ(v.members[1].second.u, 3u);
  json::JsonWriter w;
  models::write(w, value_of<One<JsonValue>>("v: {z: .inf, 1: -2, true: [.nan, 1e3, x, '5', ~, -0.0], é: {}}").v);
  EXPECT_EQ(
      w.take(),
      "{\n  \"1\": -2,\n  \"true\": [\n    null,\n    1000.0,\n    \"x\",\n    \"5\",\n    null,\n    -0.0\n  ],\n"
      "  \"z\": null,\n  \"é\": {}\n}");
  EXPECT_EQ(read_error<One<JsonValue>>("v: {[a]: 1}"),
            "v: invalid type: sequence, expected a string key at line 1 column 5");
  EXPECT_EQ(read_error<One<JsonValue>>("v: {a: 1, [a]: 1}"),
            "v: invalid type: sequence, expected a string at line 1 column 11");
  EXPECT_EQ(read_error<One<JsonValue>>("v: 18446744073709551616"), "v: JSON number out of range at line 1 column 4");
  EXPECT_EQ(read_error<One<JsonValue>>("v: !t x"),
            "v: invalid type: enum, expected any valid JSON value at line 1 column 4");
  // From a buffer, keys must be strings; as when read directly, only the
  // first key expects "a string key".
  EXPECT_EQ(read_error<Buffered<JsonValue>>("v: {1: a}"), "invalid type: integer `1`, expected a string key");
  EXPECT_EQ(read_error<Buffered<JsonValue>>("v: {~: a}"), "invalid type: unit value, expected a string key");
  EXPECT_EQ(read_error<Buffered<JsonValue>>("v: {[a]: 1}"), "invalid type: sequence, expected a string key");
  EXPECT_EQ(read_error<Buffered<JsonValue>>("v: {a: 1, true: b}"), "invalid type: boolean `true`, expected a string");
  EXPECT_EQ(read_error<Buffered<JsonValue>>("v: {a: 1, [a]: 1}"), "invalid type: sequence, expected a string");
  EXPECT_EQ(read_error<Buffered<JsonValue>>("v: [{a: 1}, {b: 2, 3: c}]"),
            "invalid type: integer `3`, expected a string");
  EXPECT_EQ(value_of<Buffered<JsonValue>>("v: {b: 1, a: 2, b: [3]}").v.members[1].second.kind, JsonValue::Kind::Array);
}

using models::rir::OptionalStringFromScalar;
using models::rir::OptionalStringMapFromScalars;
using Lines = One<std::optional<Text>, OptionalStringFromScalar>;
using Options = One<std::optional<OrderedMap<Text, Text>>, OptionalStringMapFromScalars>;

TEST(Coercion, OptionalStringFromScalar) {
  struct Row {
    const char* value;
    std::optional<std::string> expected;
  };
  for (const Row& row :
       {Row{"10-20", "10-20"}, Row{"\"10\"", "10"}, Row{"10", "10"}, Row{"010", "010"}, Row{"1.50", "1.5"},
        Row{"1e3", "1000.0"}, Row{".NaN", ".nan"}, Row{"-.inf", "-.inf"}, Row{"0x10", "16"}, Row{"+5", "5"},
        Row{"true", "true"}, Row{"\"\"", std::nullopt}, Row{"~", std::nullopt}, Row{"", std::nullopt},
        Row{"1e20", "1e20"}, Row{"0.000123", "0.000123"}}) {
    SCOPED_TRACE(row.value);
    auto got = value_of<Lines>(std::string("v: ") + row.value + "\n").v;
    ASSERT_EQ(got.has_value(), row.expected.has_value());
    if (got) {
      EXPECT_EQ(std::string(*got), *row.expected);
    }
  }
  EXPECT_FALSE(value_of<Lines>("{}").v);
  EXPECT_EQ(read_error<Lines>("\nv: [1, 2]\n"), "expected a string or an integer scalar at line 2 column 1");
  EXPECT_EQ(read_error<Lines>("v: !x 1\n"), "expected a string or an integer scalar");
  EXPECT_EQ(read_error<Lines>("v: {a: 1, a: 2}\n"), "v: duplicate entry with key \"a\" at line 1 column 4");
}

TEST(Coercion, OptionalStringMapFromScalars) {
  auto m = value_of<Options>("v: {jobs: 4, verbose: true, name: x, ratio: 0.25, empty: ''}").v;
  ASSERT_TRUE(m);
  std::vector<std::string> got;
  for (const auto& [k, v] : *m) got.push_back(std::string(k) + "=" + std::string(v));
  EXPECT_EQ(got, (std::vector<std::string>{"jobs=4", "verbose=true", "name=x", "ratio=0.25", "empty="}));
  EXPECT_EQ(value_of<Options>("v: {}").v->size(), 0u);
  EXPECT_FALSE(value_of<Options>("v: ~").v);
  EXPECT_FALSE(value_of<Options>("v:").v);
  EXPECT_EQ(read_error<Options>("\nv: {list: [a]}"), "option 'list' is not a scalar at line 2 column 1");
  EXPECT_EQ(read_error<Options>("v: {a: ~}"), "option 'a' is not a scalar");
  EXPECT_EQ(read_error<Options>("v: {a: }"), "option 'a' is not a scalar");
  EXPECT_EQ(read_error<Options>("v: [a]"), "v: invalid type: sequence, expected a map at line 1 column 4");
  EXPECT_EQ(read_error<Options>("v: {a: 18446744073709551616}"),
            "v.a: invalid type: integer `18446744073709551616` as u128, expected any YAML value at line 1 column 8");
}

}  // namespace
}  // namespace zavlek
