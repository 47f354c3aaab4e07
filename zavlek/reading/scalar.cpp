#include "reading/scalar.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace zavlek::reading {

namespace {

constexpr std::string_view kCoreTagPrefix = "tag:yaml.org,2002:";
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kI64Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
constexpr u128 kI64MinMagnitude = u128{1} << 63;
constexpr u128 kI128MinMagnitude = u128{1} << 127;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Value of `c` as a digit of base up to 16, or 255.
unsigned digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 255;
}

// --- Integer texts ----------------------------------------------------------

enum class IntScan : std::uint8_t {
  NotInt,       // not an integer form at all
  LeadingZero,  // "007", "-01": neither an integer nor a float
  Fits,         // magnitude fits 128 bits
  TooLarge,     // integer form, magnitude beyond 128 bits
};

struct IntText {
  IntScan scan = IntScan::NotInt;
  bool negative = false;
  bool decimal = true;
  u128 magnitude = 0;
};

// Reads the integer forms: one optional sign, then "0x"/"0o"/"0b" and digits
// of that base, or decimal digits. Nothing else may follow, not even a sign
// after a prefix.
IntText scan_int(std::string_view s) {
  IntText r;
  std::size_t p = 0;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    r.negative = s[0] == '-';
    p = 1;
  }
  std::string_view d = s.substr(p);
  if (d.empty()) return r;
  unsigned base = 10;
  if (d.size() >= 2 && d[0] == '0') {
    switch (d[1]) {
      case 'x':
        base = 16;
        break;
      case 'o':
        base = 8;
        break;
      case 'b':
        base = 2;
        break;
      default:
        break;
    }
    if (base != 10) {
      d.remove_prefix(2);
      if (d.empty()) return r;
      r.decimal = false;
    }
  }
  // Small values stay in 64-bit arithmetic; only long texts pay for 128 bits.
  std::uint64_t small = 0;
  std::size_t i = 0;
  for (; i < d.size(); ++i) {
    unsigned digit = digit_value(d[i]);
    if (digit >= base) return r;
    std::uint64_t next;
    if (__builtin_mul_overflow(small, base, &next) || __builtin_add_overflow(next, digit, &next)) break;
    small = next;
  }
  u128 value = small;
  bool too_large = false;
  for (; i < d.size(); ++i) {
    unsigned digit = digit_value(d[i]);
    if (digit >= base) return r;
    if (too_large) continue;
    u128 next;
    if (__builtin_mul_overflow(value, u128{base}, &next) || __builtin_add_overflow(next, u128{digit}, &next))
      too_large = true;
    else
      value = next;
  }
  if (base == 10 && d.size() >= 2 && d[0] == '0') {
    r.scan = IntScan::LeadingZero;
    return r;
  }
  r.magnitude = value;
  r.scan = too_large ? IntScan::TooLarge : IntScan::Fits;
  return r;
}

// Puts an integer that fits 128 bits into the narrowest kind. Returns false
// for a negative magnitude beyond the signed 128-bit range.
bool set_integer(const IntText& it, TypedScalar& t) {
  if (!it.negative || it.magnitude == 0) {
    // "-0" is the integer 0, kept with the non-negative integers.
    if (it.magnitude <= kU64Max) {
      t.kind = TypedScalar::Kind::UInt;
      t.u = static_cast<std::uint64_t>(it.magnitude);
    } else {
      t.kind = TypedScalar::Kind::UInt128;
      t.big_u = it.magnitude;
    }
    return true;
  }
  if (it.magnitude <= kI64MinMagnitude) {
    t.kind = TypedScalar::Kind::Int;
    t.i = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(it.magnitude));
    return true;
  }
  if (it.magnitude <= kI128MinMagnitude) {
    t.kind = TypedScalar::Kind::Int128;
    t.big_i = static_cast<i128>(0 - it.magnitude);
    return true;
  }
  return false;
}

// --- Float texts --------------------------------------------------------------

bool is_inf_word(std::string_view s) { return s == ".inf" || s == ".Inf" || s == ".INF"; }
bool is_nan_word(std::string_view s) { return s == ".nan" || s == ".NaN" || s == ".NAN"; }

// The conversion reported "out of range", which covers both overflow and
// underflow. The decimal magnitude of the text tells them apart: a number
// of at least 1 can only have overflowed.
bool overflowed(std::string_view mantissa, std::string_view exponent) {
  long long magnitude = 0;
  bool found = false;
  std::size_t point = mantissa.find('.');
  std::size_t int_len = point == std::string_view::npos ? mantissa.size() : point;
  for (std::size_t k = 0; k < mantissa.size(); ++k) {
    char c = mantissa[k];
    if (c == '.' || c == '0') continue;
    magnitude = k < int_len ? static_cast<long long>(int_len - 1 - k) : -static_cast<long long>(k - int_len);
    found = true;
    break;
  }
  if (!found) return false;  // zero never overflows
  bool negative_exp = false;
  std::size_t p = 0;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    negative_exp = exponent[0] == '-';
    p = 1;
  }
  long long exp = 0;
  for (; p < exponent.size(); ++p) {
    if (exp < 1'000'000'000) exp = exp * 10 + (exponent[p] - '0');
  }
  return magnitude + (negative_exp ? -exp : exp) > 0;
}

TypedScalar string_scalar() { return TypedScalar{}; }

TypedScalar invalid(const char* expected) {
  TypedScalar t;
  t.kind = TypedScalar::Kind::Invalid;
  t.expected = expected;
  return t;
}

TypedScalar float_scalar(std::string_view text) {
  TypedScalar t;
  if (parse_float(text, t.f)) t.kind = TypedScalar::Kind::Float;
  return t;
}

// A plain scalar starting with a digit, a sign or '.'.
TypedScalar type_number(std::string_view s) {
  IntText it = scan_int(s);
  switch (it.scan) {
    case IntScan::LeadingZero:
      return string_scalar();
    case IntScan::Fits: {
      TypedScalar t;
      if (set_integer(it, t)) return t;
      break;
    }
    case IntScan::TooLarge:
    case IntScan::NotInt:
      break;
  }
  // Integers beyond 128 bits end here too: decimal ones are read as floats,
  // prefixed ones fail the float syntax and stay strings.
  return float_scalar(s);
}

}  // namespace

TagKind classify_tag(std::string_view tag) {
  if (tag.empty()) return TagKind::None;
  if (tag[0] == '!') return TagKind::Local;
  if (tag.substr(0, kCoreTagPrefix.size()) != kCoreTagPrefix) return TagKind::Other;
  std::string_view name = tag.substr(kCoreTagPrefix.size());
  if (name == "bool") return TagKind::Bool;
  if (name == "int") return TagKind::Int;
  if (name == "float") return TagKind::Float;
  if (name == "null") return TagKind::Null;
  return TagKind::Other;
}

TypedScalar type_plain(std::string_view text) {
  TypedScalar t;
  if (text.empty()) {
    t.kind = TypedScalar::Kind::Null;
    return t;
  }
  // Most scalars are ordinary words: the first byte rules out every other
  // type before any comparison is made.
  switch (text[0]) {
    case '~':
    case 'n':
    case 'N':
      if (is_null_word(text)) t.kind = TypedScalar::Kind::Null;
      return t;
    case 't':
    case 'T':
    case 'f':
    case 'F':
      if (parse_bool_word(text, t.b)) t.kind = TypedScalar::Kind::Bool;
      return t;
    case '+':
    case '-':
    case '.':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      return type_number(text);
    default:
      return t;
  }
}

TypedScalar type_scalar(std::string_view text, ScalarStyle style, TagKind tag, bool tagged_already) {
  if (!tagged_already) {
    switch (tag) {
      case TagKind::Bool: {
        TypedScalar t;
        if (!parse_bool_word(text, t.b)) return invalid("a boolean");
        t.kind = TypedScalar::Kind::Bool;
        return t;
      }
      case TagKind::Int: {
        IntText it = scan_int(text);
        TypedScalar t;
        if (it.scan == IntScan::Fits && set_integer(it, t)) return t;
        return invalid("an integer");
      }
      case TagKind::Float: {
        TypedScalar t;
        if (!parse_float(text, t.f)) return invalid("a float");
        t.kind = TypedScalar::Kind::Float;
        return t;
      }
      case TagKind::Null: {
        if (!is_null_word(text)) return invalid("null");
        TypedScalar t;
        t.kind = TypedScalar::Kind::Null;
        return t;
      }
      case TagKind::Other:
        return string_scalar();
      case TagKind::None:
      case TagKind::Local:
        break;
    }
  }
  if (style != ScalarStyle::Plain) return string_scalar();
  return type_plain(text);
}

bool parse_u64(std::string_view text, std::uint64_t& out, bool& overflow) {
  overflow = false;
  if (!text.empty() && text[0] == '-') return false;
  IntText it = scan_int(text);
  if (it.scan == IntScan::Fits && it.magnitude <= kU64Max) {
    out = static_cast<std::uint64_t>(it.magnitude);
    return true;
  }
  overflow = it.scan == IntScan::Fits || it.scan == IntScan::TooLarge;
  return false;
}

bool parse_i64(std::string_view text, std::int64_t& out, bool& overflow) {
  overflow = false;
  IntText it = scan_int(text);
  if (it.scan == IntScan::Fits) {
    if (!it.negative && it.magnitude <= kI64Max) {
      out = static_cast<std::int64_t>(it.magnitude);
      return true;
    }
    if (it.negative && it.magnitude <= kI64MinMagnitude) {
      out = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(it.magnitude));
      return true;
    }
  }
  overflow = it.scan == IntScan::Fits || it.scan == IntScan::TooLarge;
  return false;
}

bool parse_float(std::string_view text, double& out) {
  if (text.empty()) return false;
  const char first = text[0];
  std::size_t p = (first == '+' || first == '-') ? 1 : 0;
  std::string_view body = text.substr(p);
  if (body.size() == 4 && body[0] == '.') {
    if (is_inf_word(body)) {
      out = first == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
      return true;
    }
    if (is_nan_word(body)) {
      if (p != 0) return false;  // a NaN takes no sign
      out = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
  }
  // Decimal syntax: digits, optional '.' and digits (not both sides empty),
  // optional exponent with optional sign and at least one digit. Checked
  // here so that the conversion never sees words like "inf" or "nan", nor a
  // second sign.
  const std::size_t n = text.size();
  std::size_t i = p;
  std::size_t digits = 0;
  while (i < n && is_digit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  const std::size_t mantissa_end = i;
  std::size_t exponent_start = n;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    exponent_start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < n && is_digit(text[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != n) return false;

  // The conversion takes no '+'; a '-' it handles itself.
  const char* begin = text.data() + (first == '+' ? 1 : 0);
  const char* end = text.data() + n;
  double value = 0.0;
  auto r = std::from_chars(begin, end, value, std::chars_format::general);
  if (r.ec == std::errc{} && r.ptr == end) {
    out = value;
    return true;
  }
  if (r.ec != std::errc::result_out_of_range) return false;
  if (overflowed(text.substr(p, mantissa_end - p), text.substr(exponent_start))) return false;
  out = first == '-' ? -0.0 : 0.0;
  return true;
}

bool is_null_word(std::string_view s) { return s == "~" || s == "null" || s == "Null" || s == "NULL"; }

bool parse_bool_word(std::string_view s, bool& out) {
  if (s == "true" || s == "True" || s == "TRUE") {
    out = true;
    return true;
  }
  if (s == "false" || s == "False" || s == "FALSE") {
    out = false;
    return true;
  }
  return false;
}

}  // namespace zavlek::reading
