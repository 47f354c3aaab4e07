// The texts of numbers and the debug quoting of texts.
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "base/debug_quoted.h"

namespace zavlek {
namespace {

using base::i128;
using base::u128;

struct FloatText {
  double value;
  std::string_view text;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(NumberText, Floats) {
  const FloatText cases[] = {
      {1.5, "1.5"},
      {1000.0, "1000.0"},
      {0.000123, "0.000123"},
      {1e20, "1e20"},
      {1.5e-7, "1.5e-7"},
      {kNaN, ".nan"},
      {-kNaN, ".nan"},
      {kInf, ".inf"},
      {-kInf, "-.inf"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {123.456, "123.456"},
      {1e15, "1000000000000000.0"},
      {1234567890123456.0, "1234567890123456.0"},
      {1e16, "1e16"},
      {12345678901234568.0, "1.2345678901234568e16"},
      {0.00001, "0.00001"},
      {0.000015, "0.000015"},
      {1e-6, "1e-6"},
      {-1e-6, "-1e-6"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
  };
  for (const auto& c : cases) {
    std::string out = "<";
    base::append_number_text(out, c.value);
    EXPECT_EQ(out, std::string("<").append(c.text)) << c.text;
  }
}

TEST(NumberText, Integers) {
  std::string out;
  base::append_number_text(out, std::uint64_t{0});
  out += ' ';
  base::append_number_text(out, std::numeric_limits<std::uint64_t>::max());
  out += ' ';
  base::append_number_text(out, std::int64_t{-42});
  out += ' ';
  base::append_number_text(out, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(out, "0 18446744073709551615 -42 -9223372036854775808");
}

TEST(NumberText, Decimal128) {
  const u128 u_max = ~u128{0};
  const i128 i_max = static_cast<i128>(u_max >> 1);
  const i128 i_min = -i_max - 1;
  const struct {
    bool is_signed;
    u128 u;
    i128 i;
    std::string_view text;
  } cases[] = {
      {false, 0, 0, "0"},
      {false, u128{1} << 64, 0, "18446744073709551616"},
      {false, u_max, 0, "340282366920938463463374607431768211455"},
      {true, 0, 0, "0"},
      {true, 0, -1, "-1"},
      {true, 0, i_max, "170141183460469231731687303715884105727"},
      {true, 0, i_min, "-170141183460469231731687303715884105728"},
  };
  for (const auto& c : cases) {
    std::string out;
    if (c.is_signed)
      base::append_decimal(out, c.i);
    else
      base::append_decimal(out, c.u);
    EXPECT_EQ(out, c.text);
  }
}

TEST(DescriptionFloat, PlainDecimalWithoutExponent) {
  const std::string tiny = "0." + std::string(323, '0') + "5";
  const std::string huge = "17976931348623157" + std::string(292, '0') + ".0";
  const struct {
    double value;
    std::string text;
  } cases[] = {
      {1000.0, "1000.0"},     {1e21, "1000000000000000000000.0"},
      {1.5, "1.5"},           {-2.5, "-2.5"},
      {0.1, "0.1"},           {123.456, "123.456"},
      {1.5e-7, "0.00000015"}, {0.0, "0.0"},
      {-0.0, "-0.0"},         {kInf, "inf"},
      {-kInf, "-inf"},        {kNaN, "NaN"},
      {5e-324, tiny},         {1.7976931348623157e308, huge},
  };
  for (const auto& c : cases) {
    std::string out;
    base::append_description_float(out, c.value);
    EXPECT_EQ(out, c.text);
  }
}

TEST(JsonFloat, Layout) {
  const FloatText cases[] = {
      {1, "1.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {100, "100.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {0.00001, "0.00001"},
      {0.000015, "0.000015"},
      {1e-6, "1e-6"},
      {1e-7, "1e-7"},
      {2.5e-7, "2.5e-7"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {3.0, "3.0"},
      {0.5, "0.5"},
      {123.456, "123.456"},
      {-1.5e300, "-1.5e+300"},
      {-1e-7, "-1e-7"},
  };
  for (const auto& c : cases) {
    std::string out;
    base::append_json_float(out, c.value);
    EXPECT_EQ(out, c.text);
  }
}

TEST(FloatTexts, ReadBackExactly) {
  // Random bit patterns cover subnormals, huge and tiny values and every
  // digit count; each layout must read back as the very same double.
  std::mt19937_64 random(20240611);
  for (int k = 0; k < 20000; ++k) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    std::string texts[3];
    base::append_number_text(texts[0], value);
    base::append_json_float(texts[1], value);
    base::append_description_float(texts[2], value);
    for (const std::string& t : texts) {
      double back = 0;
      auto r = std::from_chars(t.data(), t.data() + t.size(), back);
      ASSERT_TRUE(r.ec == std::errc{} && r.ptr == t.data() + t.size()) << t;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value)) << t;
    }
    EXPECT_EQ(texts[2].find('e'), std::string::npos) << texts[2];
  }
}

TEST(DebugQuoting, EscapesQuotesBackslashesAndControls) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view text;
    std::string_view quoted;
  } cases[] = {
      {"abc", R"("abc")"},
      {"", R"("")"},
      {"a\"b", R"("a\"b")"},
      {"a\\b", R"("a\\b")"},
      {"it's", R"("it's")"},
      {"a\nb\tc\rd", R"("a\nb\tc\rd")"},
      {"\0"sv, R"("\0")"},
      {"x\0y"sv, R"("x\0y")"},
      {"\x01", R"("\u{1}")"},
      {"\x08\x0c", R"("\u{8}\u{c}")"},
      {"\x1b[0m", R"("\u{1b}[0m")"},
      {"\x1f", R"("\u{1f}")"},
      {"\x7f", R"("\u{7f}")"},
      {"a\xc2\x80z", R"("a\u{80}z")"},
      {"\xc2\x85", R"("\u{85}")"},
      {"\xc2\x9f", R"("\u{9f}")"},
      // Printable non-ASCII text is kept as it is.
      {"\xc2\xa0", "\"\xc2\xa0\""},
      {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
      {"/ ~ {}", R"("/ ~ {}")"},
  };
  for (const auto& c : cases) {
    std::string out = ">";
    base::append_debug_quoted(out, c.text);
    EXPECT_EQ(out, std::string(">").append(c.quoted)) << c.quoted;
  }
}

}  // namespace
}  // namespace zavlek
