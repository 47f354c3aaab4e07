// Record reading rules: keys, presence, and every type reader against the
// same YAML values.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "models/rir/identifier.h"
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
using models::rir::Identifier;
using testing::One;
using testing::read_error;

template <class T>
std::string read_field(const std::string& value) {
  return read_error<One<T>>("v: " + value + "\n");
}

template <class T>
T field_value(const std::string& value) {
  return testing::value_of<One<T>>("v: " + value + "\n").v;
}

const char* kOk = "<ok>";

std::string at(const std::string& desc, const char* expected) {
  return "v: invalid type: " + desc + ", expected " + expected + " at line 1 column 4";
}

TEST(RecordReading, SameNodeByFieldType) {
  // The same written value read by each type reader.
  struct Expect {
    std::string value;
    std::string string_text;         // string reader result
    std::optional<std::string> opt;  // optional string (nullopt = none)
    std::string boolean;             // "<ok>" or error
    std::string integer;             // u32: "<ok>" or error
    std::string list;                // list: "<ok>" or error
  };
  std::vector<Expect> rows = {
      {"", "", std::nullopt, "v: invalid type: unit value, expected a boolean",
       "v: invalid type: unit value, expected u32", kOk},
      {"~", "~", std::nullopt, at("unit value", "a boolean"), at("unit value", "u32"), at("unit value", "a sequence")},
      {"null", "null", std::nullopt, at("unit value", "a boolean"), at("unit value", "u32"),
       at("unit value", "a sequence")},
      {"NULL", "NULL", std::nullopt, at("unit value", "a boolean"), at("unit value", "u32"),
       at("unit value", "a sequence")},
      {"\"null\"", "null", "null", at("string \"null\"", "a boolean"), at("string \"null\"", "u32"),
       at("string \"null\"", "a sequence")},
      {"yes", "yes", "yes", at("string \"yes\"", "a boolean"), at("string \"yes\"", "u32"),
       at("string \"yes\"", "a sequence")},
      {"0x1F", "0x1F", "0x1F", at("integer `31`", "a boolean"), kOk, at("integer `31`", "a sequence")},
      {"[]", at("sequence", "a string"), std::nullopt, at("sequence", "a boolean"), at("sequence", "u32"), kOk},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    if (row.string_text.rfind("v: ", 0) == 0) {
      EXPECT_EQ(read_field<Text>(row.value), row.string_text);
    } else {
      EXPECT_EQ(std::string(field_value<Text>(row.value)), row.string_text);
    }
    if (row.value == "[]") {  // NOLINT
      EXPECT_EQ(read_field<std::optional<Text>>(row.value), at("sequence", "a string"));
    } else {
      auto got = field_value<std::optional<Text>>(row.value);
      EXPECT_EQ(got.has_value(), row.opt.has_value());
      if (got && row.opt) {
        EXPECT_EQ(std::string(*got), *row.opt);
      }
    }
    // The empty value is special for booleans and integers: it has no
    // position of its own beyond the scalar's.
    std::string b = read_field<bool>(row.value);
    std::string i = read_field<std::uint32_t>(row.value);
    if (row.value.empty()) {
      EXPECT_EQ(b, "v: invalid type: unit value, expected a boolean at line 1 column 3");
      EXPECT_EQ(i, "v: invalid type: unit value, expected u32 at line 1 column 3");
    } else {
      EXPECT_EQ(b, row.boolean);
      EXPECT_EQ(i, row.integer);
    }
    EXPECT_EQ(read_field<std::vector<Text>>(row.value), row.list);
  }
  // A record or map written `[]` fails; an empty value is an empty map.
  EXPECT_EQ(read_field<One<Text>>("[]"), at("sequence", "struct One"));
  EXPECT_EQ((read_field<OrderedMap<Text, Text>>("[]")), at("sequence", "a map"));
  EXPECT_EQ((read_field<OrderedMap<Text, Text>>("")), kOk);
  EXPECT_EQ(read_field<One<Text>>(""), kOk);
  EXPECT_EQ(read_field<One<Text>>("~"), at("unit value", "struct One"));
}

TEST(RecordReading, Scalars) {
  EXPECT_EQ(std::string(field_value<Text>("123")), "123");
  EXPECT_EQ(std::string(field_value<Text>("true")), "true");
  EXPECT_EQ(std::string(field_value<Text>("1.50")), "1.50");
  EXPECT_EQ(std::string(field_value<Text>("|\n  a\n  b")), "a\nb\n");
  EXPECT_TRUE(field_value<bool>("TRUE"));
  EXPECT_FALSE(field_value<bool>("False"));
  EXPECT_TRUE(field_value<bool>("!!bool |-\n  true"));
  EXPECT_EQ(read_field<bool>("!!bool 'true'"), at("boolean `true`", "a boolean"));
  for (const char* bad : {"on", "1", "\"true\"", "tRUE"}) EXPECT_NE(read_field<bool>(bad), kOk) << bad;
  EXPECT_EQ(read_field<bool>("\"true\""), at("string \"true\"", "a boolean"));

  EXPECT_EQ(field_value<std::uint32_t>("4294967295"), 4294967295u);
  EXPECT_EQ(read_field<std::uint32_t>("4294967296"),
            "v: invalid value: integer `4294967296`, expected u32 at line 1 column 4");
  EXPECT_EQ(read_field<std::uint32_t>("-1"), at("integer `-1`", "u32"));
  EXPECT_EQ(read_field<std::uint32_t>("1.0"), at("floating point `1.0`", "u32"));
  EXPECT_EQ(read_field<std::uint32_t>("1e3"), at("floating point `1000.0`", "u32"));
  EXPECT_EQ(read_field<std::uint32_t>("010"), at("string \"010\"", "u32"));
  EXPECT_EQ(read_field<std::uint32_t>("'5'"), at("string \"5\"", "u32"));
  EXPECT_EQ(read_field<std::uint32_t>("18446744073709551616"), at("integer `18446744073709551616` as u128", "u32"));
  EXPECT_EQ(field_value<std::uint32_t>("0x10"), 16u);
  EXPECT_EQ(field_value<std::uint32_t>("+0b101"), 5u);
  EXPECT_EQ(field_value<std::uint64_t>("18446744073709551615"), 18446744073709551615ull);

  EXPECT_EQ(field_value<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(field_value<std::int64_t>("-0x10"), -16);
  EXPECT_EQ(read_field<std::int64_t>("9223372036854775808"), at("integer `9223372036854775808`", "i64"));

  EXPECT_EQ(field_value<double>("5"), 5.0);
  EXPECT_EQ(field_value<double>("007"), 7.0);
  EXPECT_TRUE(std::isinf(field_value<double>(".inf")));
  EXPECT_TRUE(std::isnan(field_value<double>(".nan")));
  EXPECT_EQ(read_field<double>("0x10"), at("integer `16`", "f64"));
  EXPECT_EQ(read_field<double>("1e400"), at("string \"1e400\"", "f64"));

  // A core tag that the text does not fit fails before any type check.
  EXPECT_EQ(read_field<std::uint32_t>("!!int abc"),
            "v: invalid value: string \"abc\", expected an integer at line 1 column 4");
  EXPECT_EQ(std::string(field_value<std::optional<Text>>("\"~\"").value()), "~");
  EXPECT_EQ(read_field<std::optional<Text>>("!!null x"),
            "v: invalid value: string \"x\", expected null at line 1 column 4");
  EXPECT_FALSE(field_value<std::optional<Text>>("!!null ~").has_value());
}

TEST(RecordReading, Collections) {
  auto set = field_value<OrderedSet<Text>>("[a, b, a]");
  ASSERT_EQ(set.size(), 2u);
  EXPECT_EQ(set[0], "a");
  EXPECT_EQ(set[1], "b");
  auto map = field_value<OrderedMap<Text, Text>>("{a: 1, b: 2, a: 3}");
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(*map.find("a"), "3");
  EXPECT_EQ(map.begin()->first, "a");
  EXPECT_EQ((read_field<OrderedMap<Text, Text>>("{[x]: 1}")),
            "v: invalid type: sequence, expected a string at line 1 column 5");
  // Element paths count every element, duplicates dropped later included.
  EXPECT_EQ(read_field<OrderedSet<Text>>("[a, a, [x]]"),
            "v[2]: invalid type: sequence, expected a string at line 1 column 11");
  // A large set keeps the first of equal elements and stays in order.
  std::string many = "[";
  for (int i = 0; i < 1000; ++i) many += std::to_string(i % 300) + ", ";
  many += "end]";
  auto big = field_value<OrderedSet<Text>>(many);
  ASSERT_EQ(big.size(), 301u);
  EXPECT_EQ(big[299], "299");
  EXPECT_EQ(big[300], "end");
}

struct Person {
  Text name;
  Text description;
  std::optional<Text> nick;
  static constexpr std::string_view kName = "Person";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{Field<&Person::name>{"name", Required}, Field<&Person::description>{"description", Defaulted},
                          Field<&Person::nick>{"nick", Optional}};
  }
};

struct Pair {
  Text first;
  Text second;
  static constexpr std::string_view kName = "Pair";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{Field<&Pair::first>{"first", Required}, Field<&Pair::second>{"second", Required}};
  }
};

TEST(RecordReading, Keys) {
  EXPECT_EQ(read_error<Person>("{description: x, colour: y}"),
            "unknown field `colour`, expected one of `name`, `description`, `nick` at line 1 column 18");
  EXPECT_EQ(read_error<Person>("{name: a, name: b}"), "duplicate field `name`");
  EXPECT_EQ(read_error<Person>("{name: a, name: [}"), "duplicate field `name`");
  EXPECT_EQ(read_error<Person>("{}"), "missing field `name`");
  EXPECT_EQ(read_error<Person>("x:\n  {}\n"), "unknown field `x`, expected one of `name`, `description`, `nick`");
  EXPECT_EQ(read_error<Person>("Name: a"), "unknown field `Name`, expected one of `name`, `description`, `nick`");
  EXPECT_EQ(read_error<Person>("'name ': a"), "unknown field `name `, expected one of `name`, `description`, `nick`");
  EXPECT_EQ(read_error<Person>("!!str name: a"), "<ok>");
  EXPECT_EQ(read_error<Person>("nick: ~\nnick: ~\nname: a"), "duplicate field `nick`");
  EXPECT_EQ(read_error<Pair>("second: 1"), "missing field `first`");
  EXPECT_EQ(read_error<Pair>("x: 1\n"), "unknown field `x`, expected `first` or `second`");
  EXPECT_EQ(read_error<Pair>("\n\nfirst: 1\n"), "missing field `second` at line 3 column 1");
  EXPECT_EQ(read_error<Person>("? {a: 1}\n: x\n"), "invalid type: map, expected field identifier at line 1 column 3");
  EXPECT_EQ(read_error<Person>("k: &k name\n"), "unknown field `k`, expected one of `name`, `description`, `nick`");
}

// A key that cannot be its member's name, a C++ keyword, is the one kind
// that differs from it, said with Renamed.
struct Keyword {
  Text class_;
  Text name;
  static constexpr std::string_view kName = "Keyword";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{Field<&Keyword::class_>{"class", Required, models::Renamed},
                          Field<&Keyword::name>{"name", Defaulted}};
  }
};

TEST(RecordReading, RenamedKeys) {
  static_assert(models::detail::member_name<&Keyword::class_>() == "class_");
  static_assert(models::detail::type_name<testing::One<Text>>() == "One");
  EXPECT_EQ(testing::value_of<Keyword>("class: c\n").class_, "c");
  EXPECT_EQ(testing::json_of(testing::value_of<Keyword>("class: c\nname: n\n")),
            "{\n  \"class\": \"c\",\n  \"name\": \"n\"\n}");
  EXPECT_EQ(read_error<Keyword>("class_: c\n"), "unknown field `class_`, expected `class` or `name`");
}

TEST(Identifier, Parsing) {
  struct IdCase {
    const char* text;
    const char* parts[4];
  };
  for (const IdCase& c :
       {IdCase{"maven:org.example:lib:1.0", {"maven", "org.example", "lib", "1.0"}}, IdCase{":::", {"", "", "", ""}},
        IdCase{"NPM::left-pad:", {"NPM", "", "left-pad", ""}}, IdCase{" a:b:c:d ", {" a", "b", "c", "d "}}}) {
    auto id = Identifier::from_str(c.text);
    ASSERT_TRUE(id) << c.text;
    EXPECT_EQ(id->type(), c.parts[0]);
    EXPECT_EQ(id->namespace_(), c.parts[1]);
    EXPECT_EQ(id->name(), c.parts[2]);
    EXPECT_EQ(id->version(), c.parts[3]);
    EXPECT_EQ(id->text(), c.text);
  }
  for (const char* bad : {"a:b:c", "a:b:c:d:e", "", "a:b:c:1:2"}) {
    models::ValidationError e = models::ValidationError::generic("");
    EXPECT_FALSE(Identifier::from_str(bad, &e)) << bad;
    EXPECT_EQ(e.display(), "Field 'identifier' is invalid: must be in the format 'type:namespace:name:version'");
  }
  EXPECT_FALSE(*Identifier::from_str("Maven:g:a:1") == *Identifier::from_str("maven:g:a:1"));
}

// Separators past 4 GiB into the text are found as well as near ones. The
// text lies in pages that are mapped but never written, except the last.
TEST(Identifier, PartsPast32BitPositions) {
  constexpr std::size_t kFar = (std::size_t{1} << 32) + 10;
  constexpr std::size_t kSize = kFar + 4096;
  void* range = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED) GTEST_SKIP() << "no room to map 4 GiB of addresses";
  char* text = static_cast<char*>(range);
  std::memset(text + kFar - 1, 'n', 4096);
  text[0] = 't';
  text[1] = ':';     // type "t"
  text[kFar] = ':';  // namespace: every byte between (zeros)
  text[kFar + 2] = ':';
  const std::string_view whole(text, kFar + 5);
  const auto id = Identifier::from_str(whole);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->type(), "t");
  EXPECT_EQ(id->namespace_().size(), kFar - 2);
  EXPECT_EQ(id->name(), "n");
  EXPECT_EQ(id->version(), "nn");
  EXPECT_EQ(id->text().size(), kFar + 5);
  munmap(range, kSize);
}

struct Holder {
  Identifier id;
  std::optional<Identifier> pkg;
  std::vector<Identifier> list;
  OrderedMap<Identifier, Text> map;
  static constexpr std::string_view kName = "Holder";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{Field<&Holder::id>{"id", Defaulted}, Field<&Holder::pkg>{"pkg", Optional},
                          Field<&Holder::list>{"list", Defaulted}, Field<&Holder::map>{"map", Defaulted}};
  }
};

TEST(Identifier, Reading) {
  const std::string bad = "Field 'identifier' is invalid: must be in the format 'type:namespace:name:version'";
  reading::TextArena arena;
  Holder h;
  ASSERT_EQ(
      testing::read_as("id: 1:2:3:4\npkg: ~\nlist: [a:b:c:d]\nmap: {x:y:z:1: a, x:y:z:1: b, X:y:z:1: c}\n", h, arena),
      "");
  EXPECT_EQ(h.id.type(), "1");
  EXPECT_FALSE(h.pkg);
  ASSERT_EQ(h.map.size(), 2u);
  EXPECT_EQ(h.map.begin()->second, "b");
  EXPECT_EQ(read_error<Holder>("\nid: a:b:c\n"), bad + " at line 2 column 1");
  EXPECT_EQ(read_error<Holder>("id: null\n"), bad);
  EXPECT_EQ(read_error<Holder>("pkg: null\n"), "<ok>");
  EXPECT_EQ(read_error<Holder>("list:\n  - a:b:c:d\n  - x\n"), "list: " + bad + " at line 2 column 3");
  EXPECT_EQ(read_error<Holder>("map:\n  a:b: 1\n"), "map: " + bad + " at line 2 column 3");
  EXPECT_EQ(read_error<Holder>("map:\n  a:b:c:d: [x]\n"),
            "map.a:b:c:d: invalid type: sequence, expected a string at line 2 column 12");
  EXPECT_EQ(read_error<Holder>("id: [x]\n"), "id: invalid type: sequence, expected a string at line 1 column 5");
}

// Texts that all share one value of the platform's unseeded std::hash
// (libstdc++'s 64-bit murmur hash with its fixed seed): its per-block mixing
// can be inverted, so the last block of each text is solved for. Every text
// starts with `prefix` (8 bytes) and has two more 8-byte blocks, neither
// holding a ':'.
std::vector<std::string> std_hash_collisions(std::string_view prefix, std::size_t count) {
  constexpr std::uint64_t mul = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
  std::uint64_t inv = mul;  // Newton's iteration for the inverse modulo 2^64
  for (int i = 0; i < 5; ++i) inv *= 2 - mul * inv;
  auto shift_mix = [](std::uint64_t v) { return v ^ (v >> 47); };  // its own inverse
  auto mix = [&](std::uint64_t k) { return shift_mix(k * mul) * mul; };
  auto unmix = [&](std::uint64_t k) { return shift_mix(k * inv) * inv; };
  auto load = [](const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  };
  auto no_colon = [](std::uint64_t v) {
    for (int b = 0; b < 8; ++b)
      if (((v >> (8 * b)) & 0xFF) == ':') return false;
    return true;
  };
  std::uint64_t h = 0xc70f6907ull ^ (24 * mul);
  h = (h ^ mix(load(prefix.data()))) * mul;
  const std::uint64_t target = 0x0123456789abcdefull;
  std::vector<std::string> out;
  for (std::uint64_t k1 = 0x4141414141414141ull; out.size() < count; ++k1) {
    std::uint64_t h1 = (h ^ mix(k1)) * mul;
    std::uint64_t k2 = unmix(h1 ^ target);
    if (!no_colon(k1) || !no_colon(k2)) continue;
    std::string t(prefix.substr(0, 8));
    t.append(reinterpret_cast<const char*>(&k1), 8);
    t.append(reinterpret_cast<const char*>(&k2), 8);
    out.push_back(std::move(t));
  }
  return out;
}

// A record held in sets by every one of its fields.
struct Located {
  Text path;
  std::uint32_t line = 0;
  static constexpr std::string_view kName = "Located";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return models::Fields{Field<&Located::path>{"path", Required}, Field<&Located::line>{"line", Required}};
  }
  static constexpr bool kFieldIdentity = true;
};

// Set elements and map keys come from the document, so their hashes must
// not be predictable: texts made to collide would turn every insertion into
// a walk over all earlier ones.
TEST(Hashing, KeysCannotBeMadeToCollide) {
  const std::size_t n = 2000;
  std::vector<std::string> texts = std_hash_collisions("a:b:c:xx", n);
  std::unordered_set<std::size_t> platform;
  for (const auto& t : texts) platform.insert(std::hash<std::string_view>{}(t));
  if (platform.size() != 1) GTEST_SKIP() << "the platform's std::hash is not the one attacked here";

  std::unordered_set<std::size_t> text_hashes, id_hashes, record_hashes, yaml_hashes;
  for (const auto& t : texts) {
    text_hashes.insert(models::Identity<Text>::hash(t));
    id_hashes.insert(models::Identity<Identifier>::hash(*Identifier::from_str(t)));
    record_hashes.insert(models::Identity<Located>::hash({t, 1}));
    yaml_hashes.insert(reading::hash_value(reading::YamlValue::string(t)));
  }
  EXPECT_EQ(text_hashes.size(), n);
  EXPECT_EQ(id_hashes.size(), n);
  EXPECT_EQ(record_hashes.size(), n);
  EXPECT_EQ(yaml_hashes.size(), n);

  // Tables index by the low bits: integers that differ only in high bits
  // must still spread over them.
  std::unordered_set<std::size_t> low_bits_numbers, low_bits_ints;
  for (std::uint64_t i = 0; i < 1000; ++i) {
    low_bits_numbers.insert(reading::hash_value(reading::YamlValue::unsigned_number(i << 40)) & 0xFFFF);
    low_bits_ints.insert(models::Identity<std::uint64_t>::hash(i << 40) & 0xFFFF);
  }
  EXPECT_GT(low_bits_numbers.size(), 900u);
  EXPECT_GT(low_bits_ints.size(), 900u);
}

}  // namespace
}  // namespace zavlek
