// Scalar typing and the integer and float syntax checks.
#include "reading/scalar.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace zavlek {
namespace {

using reading::i128;
using reading::ScalarStyle;
using reading::TagKind;
using reading::TypedScalar;
using reading::u128;

// 128-bit decimal written independently of the code under test.
std::string decimal128(u128 v, bool negative) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return negative ? "-" + s : s;
}

// A compact rendering of a typing result, so that tables can state the kind
// and the value in one string. Floats use the standard shortest form.
std::string render(const TypedScalar& t) {
  using K = TypedScalar::Kind;
  switch (t.kind) {
    case K::Null:
      return "null";
    case K::Bool:
      return t.b ? "bool true" : "bool false";
    case K::UInt:
      return "uint " + std::to_string(t.u);
    case K::Int:
      return "int " + std::to_string(t.i);
    case K::UInt128:
      return "u128 " + decimal128(t.big_u, false);
    case K::Int128:
      return "i128 " + decimal128(0 - static_cast<u128>(t.big_i), true);
    case K::Float: {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, t.f);
      return "float " + std::string(buf, r.ptr);
    }
    case K::String:
      return "string";
    case K::Invalid:
      return std::string("invalid ") + (t.expected ? t.expected : "<none>");
  }
  return "?";
}

struct TypingCase {
  std::string_view text;
  const char* expected;
};

void expect_plain(const TypingCase& c) {
  EXPECT_EQ(render(reading::type_plain(c.text)), c.expected) << "text: '" << c.text << "'";
  // An untagged plain scalar through the full entry point types the same.
  EXPECT_EQ(render(reading::type_scalar(c.text, ScalarStyle::Plain, TagKind::None, false)), c.expected)
      << "text: '" << c.text << "'";
}

TEST(PlainScalarTyping, NullAndBooleanSpellings) {
  const TypingCase cases[] = {
      {"", "null"},          {"~", "null"},           {"null", "null"},        {"Null", "null"},
      {"NULL", "null"},      {"nULL", "string"},      {"nul", "string"},       {"nulls", "string"},
      {"~~", "string"},      {"none", "string"},      {"true", "bool true"},   {"True", "bool true"},
      {"TRUE", "bool true"}, {"false", "bool false"}, {"False", "bool false"}, {"FALSE", "bool false"},
      {"tRUE", "string"},    {"truex", "string"},     {"fals", "string"},      {"yes", "string"},
      {"no", "string"},      {"on", "string"},        {"off", "string"},       {"y", "string"},
  };
  for (const auto& c : cases) expect_plain(c);
}

TEST(PlainScalarTyping, IntegerForms) {
  const TypingCase cases[] = {
      {"0", "uint 0"},     {"-0", "uint 0"},     {"+0", "uint 0"},     {"42", "uint 42"},    {"+1", "uint 1"},
      {"-7", "int -7"},    {"0x10", "uint 16"},  {"0x1F", "uint 31"},  {"0x1f", "uint 31"},  {"0o17", "uint 15"},
      {"0b101", "uint 5"}, {"+0x10", "uint 16"}, {"-0x10", "int -16"}, {"-0o17", "int -15"}, {"-0b101", "int -5"},
      {"-0x0", "uint 0"},  {"0x007", "uint 7"},  {"0b0", "uint 0"},
  };
  for (const auto& c : cases) expect_plain(c);
}

TEST(PlainScalarTyping, LeadingZerosMakeStrings) {
  const TypingCase cases[] = {
      {"00", "string"},
      {"007", "string"},
      {"017", "string"},
      {"-01", "string"},
      {"+00", "string"},
      {"-00", "string"},
      {"0123456789", "string"},
      // Not only digits, so the rule does not apply.
      {"00.5", "float 0.5"},
      {"0.5", "float 0.5"},
      {"00e1", "float 0"},
      {"-00.0", "float -0"},
  };
  for (const auto& c : cases) expect_plain(c);
}

TEST(PlainScalarTyping, MalformedIntegersAreStrings) {
  const TypingCase cases[] = {
      {"0X1F", "string"}, {"0O17", "string"}, {"0B1", "string"}, {"0x", "string"},    {"0o", "string"},
      {"0b", "string"},   {"-0x", "string"},  {"+0b", "string"}, {"0x-1", "string"},  {"0x+1", "string"},
      {"0o8", "string"},  {"0b2", "string"},  {"0xg", "string"}, {"1_000", "string"}, {"12:30", "string"},
      {"1,5", "string"},  {" 1", "string"},   {"1 ", "string"},  {"++1", "string"},   {"+-1", "string"},
      {"--1", "string"},  {"-+1", "string"},  {"+", "string"},   {"-", "string"},     {"0x_1", "string"},
      {"1-2", "string"},
  };
  for (const auto& c : cases) expect_plain(c);
}

TEST(PlainScalarTyping, IntegerRanges) {
  const TypingCase cases[] = {
      {"18446744073709551615", "uint 18446744073709551615"},
      {"0xffffffffffffffff", "uint 18446744073709551615"},
      {"18446744073709551616", "u128 18446744073709551616"},
      {"0x10000000000000000", "u128 18446744073709551616"},
      {"340282366920938463463374607431768211455", "u128 340282366920938463463374607431768211455"},
      {"-9223372036854775808", "int -9223372036854775808"},
      {"-0x8000000000000000", "int -9223372036854775808"},
      {"-9223372036854775809", "i128 -9223372036854775809"},
      {"-170141183460469231731687303715884105728", "i128 -170141183460469231731687303715884105728"},
      // Beyond 128 bits, decimal texts become floats and prefixed ones strings.
      {"340282366920938463463374607431768211456", "float 3.402823669209385e+38"},
      {"-170141183460469231731687303715884105729", "float -1.7014118346046923e+38"},
      {"1000000000000000000000000000000000000000", "float 1e+39"},
      {"+1000000000000000000000000000000000000000", "float 1e+39"},
      {"0x100000000000000000000000000000000", "string"},
      {"-0x100000000000000000000000000000000", "string"},
  };
  for (const auto& c : cases) expect_plain(c);
}

TEST(PlainScalarTyping, Floats) {
  const TypingCase cases[] = {
      {"1e3", "float 1000"},
      {"1E3", "float 1000"},
      {"1e+3", "float 1000"},
      {".5", "float 0.5"},
      {"5.", "float 5"},
      {"-.5", "float -0.5"},
      {"+.5", "float 0.5"},
      {"+1.5", "float 1.5"},
      {"-1.5E-3", "float -0.0015"},
      {"-0.0", "float -0"},
      {"1.25e2", "float 125"},
      {".5e1", "float 5"},
      {"1.7976931348623157e308", "float 1.7976931348623157e+308"},
      {"5e-324", "float 5e-324"},
      // Too small to represent: zero, with its sign.
      {"1e-400", "float 0"},
      {"-1e-400", "float -0"},
      {"2e-324", "float 0"},
      {"0.0000001e-400", "float 0"},
      {"0e99999", "float 0"},
      // Too large to represent: not a float.
      {"1e400", "string"},
      {"-1e400", "string"},
      {"1.7976931348623159e308", "string"},
      {"0.001e312", "string"},
      {"1e", "string"},
      {"1e+", "string"},
      {"e3", "string"},
      {".e3", "string"},
      {".", "string"},
      {"-.", "string"},
      {"1.2.3", "string"},
      {"1e3.5", "string"},
      {"1e3e3", "string"},
      {"+-1.5", "string"},
      {"+.", "string"},
      {"0x1p3", "string"},
      {"1d3", "string"},
      {"1.5f", "string"},
      {"1. 5", "string"},
  };
  for (const auto& c : cases) expect_plain(c);
}

TEST(PlainScalarTyping, InfinityAndNaNSpellings) {
  const TypingCase cases[] = {
      {".inf", "float inf"},   {".Inf", "float inf"},   {".INF", "float inf"},   {"+.inf", "float inf"},
      {"+.Inf", "float inf"},  {"+.INF", "float inf"},  {"-.inf", "float -inf"}, {"-.Inf", "float -inf"},
      {"-.INF", "float -inf"}, {".iNF", "string"},      {".nan", "float nan"},   {".NaN", "float nan"},
      {".NAN", "float nan"},   {".Nan", "string"},      {"+.nan", "string"},     {"-.nan", "string"},
      {"inf", "string"},       {"Inf", "string"},       {"-inf", "string"},      {"+inf", "string"},
      {"infinity", "string"},  {"-Infinity", "string"}, {"nan", "string"},       {"NaN", "string"},
      {"NAN", "string"},       {".infinity", "string"}, {"..inf", "string"},     {"+-.inf", "string"},
  };
  for (const auto& c : cases) expect_plain(c);
}

TEST(ScalarTyping, NaNIsPositiveQuietNaN) {
  TypedScalar t = reading::type_plain(".nan");
  ASSERT_EQ(t.kind, TypedScalar::Kind::Float);
  EXPECT_TRUE(std::isnan(t.f));
  EXPECT_FALSE(std::signbit(t.f));
}

TEST(ScalarTyping, ClassifyTag) {
  const struct {
    std::string_view tag;
    TagKind kind;
  } cases[] = {
      {"", TagKind::None},
      {"!", TagKind::Local},
      {"!Thing", TagKind::Local},
      {"!!int", TagKind::Local},  // unresolved shorthand text is still local
      {"tag:yaml.org,2002:bool", TagKind::Bool},
      {"tag:yaml.org,2002:int", TagKind::Int},
      {"tag:yaml.org,2002:float", TagKind::Float},
      {"tag:yaml.org,2002:null", TagKind::Null},
      {"tag:yaml.org,2002:str", TagKind::Other},
      {"tag:yaml.org,2002:", TagKind::Other},
      {"tag:yaml.org,2002:integer", TagKind::Other},
      {"tag:yaml.org,2002:Int", TagKind::Other},
      {"tag:example.com,2000:int", TagKind::Other},
      {"int", TagKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(reading::classify_tag(c.tag), c.kind) << c.tag;
}

struct TaggedCase {
  std::string_view text;
  ScalarStyle style;
  TagKind tag;
  bool tagged_already;
  const char* expected;
};

TEST(ScalarTyping, CoreTagsForceTheType) {
  constexpr auto P = ScalarStyle::Plain;
  constexpr auto Q = ScalarStyle::DoubleQuoted;
  constexpr auto S = ScalarStyle::SingleQuoted;
  constexpr auto L = ScalarStyle::Literal;
  const TaggedCase cases[] = {
      {"true", P, TagKind::Bool, false, "bool true"},
      {"FALSE", Q, TagKind::Bool, false, "bool false"},
      {"True", L, TagKind::Bool, false, "bool true"},
      {"yes", P, TagKind::Bool, false, "invalid a boolean"},
      {"", P, TagKind::Bool, false, "invalid a boolean"},
      {"1", P, TagKind::Bool, false, "invalid a boolean"},
      {"0x1F", P, TagKind::Int, false, "uint 31"},
      {"5", S, TagKind::Int, false, "uint 5"},
      {"-0", P, TagKind::Int, false, "uint 0"},
      {"-12", Q, TagKind::Int, false, "int -12"},
      {"18446744073709551616", P, TagKind::Int, false, "u128 18446744073709551616"},
      {"-9223372036854775809", P, TagKind::Int, false, "i128 -9223372036854775809"},
      {"abc", P, TagKind::Int, false, "invalid an integer"},
      {"007", P, TagKind::Int, false, "invalid an integer"},
      {"1e3", P, TagKind::Int, false, "invalid an integer"},
      {"1.0", P, TagKind::Int, false, "invalid an integer"},
      {"", P, TagKind::Int, false, "invalid an integer"},
      {"0X1F", P, TagKind::Int, false, "invalid an integer"},
      {"1000000000000000000000000000000000000000", P, TagKind::Int, false, "invalid an integer"},
      {"007", P, TagKind::Float, false, "float 7"},
      {"5", Q, TagKind::Float, false, "float 5"},
      {"1.5", P, TagKind::Float, false, "float 1.5"},
      {"-.inf", P, TagKind::Float, false, "float -inf"},
      {".nan", P, TagKind::Float, false, "float nan"},
      {"1e-400", P, TagKind::Float, false, "float 0"},
      {"0x10", P, TagKind::Float, false, "invalid a float"},
      {"1e400", P, TagKind::Float, false, "invalid a float"},
      {"nan", P, TagKind::Float, false, "invalid a float"},
      {"", P, TagKind::Float, false, "invalid a float"},
      {"~", P, TagKind::Null, false, "null"},
      {"null", Q, TagKind::Null, false, "null"},
      {"NULL", P, TagKind::Null, false, "null"},
      {"", P, TagKind::Null, false, "invalid null"},
      {"nil", P, TagKind::Null, false, "invalid null"},
      {"0", P, TagKind::Null, false, "invalid null"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(render(reading::type_scalar(c.text, c.style, c.tag, c.tagged_already)), c.expected)
        << "text: '" << c.text << "' tag " << static_cast<int>(c.tag);
}

TEST(ScalarTyping, OtherTagsStylesAndTaggedAlready) {
  constexpr auto P = ScalarStyle::Plain;
  constexpr auto Q = ScalarStyle::DoubleQuoted;
  constexpr auto S = ScalarStyle::SingleQuoted;
  constexpr auto L = ScalarStyle::Literal;
  constexpr auto F = ScalarStyle::Folded;
  const TaggedCase cases[] = {
      // Any other tag, such as !!str, makes a string.
      {"5", P, TagKind::Other, false, "string"},
      {"null", P, TagKind::Other, false, "string"},
      {"", P, TagKind::Other, false, "string"},
      // A local tag leaves the typing to the plain rules.
      {"5", P, TagKind::Local, false, "uint 5"},
      {"", P, TagKind::Local, false, "null"},
      {"5", Q, TagKind::Local, false, "string"},
      // Quoted and block scalars without a core tag are strings.
      {"5", Q, TagKind::None, false, "string"},
      {"null", S, TagKind::None, false, "string"},
      {"", Q, TagKind::None, false, "string"},
      {"true", L, TagKind::None, false, "string"},
      {"1.5", F, TagKind::None, false, "string"},
      // Already inside a tagged value: typed as if untagged.
      {"abc", P, TagKind::Int, true, "string"},
      {"5", P, TagKind::Int, true, "uint 5"},
      {"5", Q, TagKind::Int, true, "string"},
      {"007", P, TagKind::Float, true, "string"},
      {"", P, TagKind::Null, true, "null"},
      {"yes", P, TagKind::Bool, true, "string"},
      {"5", P, TagKind::Local, true, "uint 5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(render(reading::type_scalar(c.text, c.style, c.tag, c.tagged_already)), c.expected)
        << "text: '" << c.text << "' tag " << static_cast<int>(c.tag);
}

TEST(IntegerSyntax, ParseU64) {
  const struct {
    std::string_view text;
    bool ok;
    std::uint64_t value;
    bool overflow;
  } cases[] = {
      {"0", true, 0, false},
      {"+5", true, 5, false},
      {"0x10", true, 16, false},
      {"0o17", true, 15, false},
      {"0b101", true, 5, false},
      {"+0xff", true, 255, false},
      {"18446744073709551615", true, 18446744073709551615ull, false},
      {"18446744073709551616", false, 0, true},
      {"0x10000000000000000", false, 0, true},
      {"1000000000000000000000000000000000000000", false, 0, true},
      {"-1", false, 0, false},
      {"-0", false, 0, false},
      {"007", false, 0, false},
      {"1.5", false, 0, false},
      {"1e3", false, 0, false},
      {"", false, 0, false},
      {"0x", false, 0, false},
      {"0X10", false, 0, false},
      {"++5", false, 0, false},
  };
  for (const auto& c : cases) {
    std::uint64_t v = 0;
    bool overflow = !c.overflow;
    EXPECT_EQ(reading::parse_u64(c.text, v, overflow), c.ok) << c.text;
    EXPECT_EQ(overflow, c.overflow) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(IntegerSyntax, ParseI64) {
  const struct {
    std::string_view text;
    bool ok;
    std::int64_t value;
    bool overflow;
  } cases[] = {
      {"7", true, 7, false},
      {"+7", true, 7, false},
      {"-0", true, 0, false},
      {"-0x10", true, -16, false},
      {"-0b11", true, -3, false},
      {"9223372036854775807", true, std::numeric_limits<std::int64_t>::max(), false},
      {"-9223372036854775808", true, std::numeric_limits<std::int64_t>::min(), false},
      {"9223372036854775808", false, 0, true},
      {"-9223372036854775809", false, 0, true},
      {"18446744073709551615", false, 0, true},
      {"-1000000000000000000000000000000000000000", false, 0, true},
      {"-007", false, 0, false},
      {"abc", false, 0, false},
      {"-", false, 0, false},
      {"-0x", false, 0, false},
      {"-1.0", false, 0, false},
  };
  for (const auto& c : cases) {
    std::int64_t v = 0;
    bool overflow = !c.overflow;
    EXPECT_EQ(reading::parse_i64(c.text, v, overflow), c.ok) << c.text;
    EXPECT_EQ(overflow, c.overflow) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(FloatSyntax, ParseFloat) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    std::string_view text;
    bool ok;
    double value;
  } cases[] = {
      {"007", true, 7.0},     {"5", true, 5.0},     {"-5", true, -5.0},    {"1.5", true, 1.5},
      {"+1e3", true, 1000.0}, {".inf", true, inf},  {"+.INF", true, inf},  {"-.Inf", true, -inf},
      {"1e-400", true, 0.0},  {"0x10", false, 0.0}, {"1e400", false, 0.0}, {"+.nan", false, 0.0},
      {"1_0", false, 0.0},    {"", false, 0.0},     {"+-1", false, 0.0},   {"inf", false, 0.0},
      {" 1", false, 0.0},     {"1 ", false, 0.0},
  };
  for (const auto& c : cases) {
    double v = -123.0;
    EXPECT_EQ(reading::parse_float(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  double v = 0;
  ASSERT_TRUE(reading::parse_float(".NaN", v));
  EXPECT_TRUE(std::isnan(v));
}

}  // namespace
}  // namespace zavlek
