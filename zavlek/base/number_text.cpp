#include "base/number_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace zavlek::base {

namespace {

// Shortest round-trip digits d1..dn (no trailing zeros) and the decimal
// exponent E with value = d1.d2...dn * 10^E. Only for finite non-zero values.
struct Digits {
  char d[24];
  int n = 0;
  int exp = 0;
  bool negative = false;
};

Digits shortest_digits(double value) {
  char buf[40];
  // Scientific form without a precision gives the shortest digits that read
  // back exactly, with ties resolved towards the exact value.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  Digits g;
  const char* p = buf;
  if (*p == '-') {
    g.negative = true;
    ++p;
  }
  g.d[g.n++] = *p++;
  if (*p == '.') {
    ++p;
    while (*p != 'e') g.d[g.n++] = *p++;
  }
  ++p;  // 'e'
  bool negative_exp = *p == '-';
  ++p;
  int e = 0;
  for (; p < r.ptr; ++p) e = e * 10 + (*p - '0');
  g.exp = negative_exp ? -e : e;
  return g;
}

// Plain decimal notation of the digits, never an exponent.
void append_fixed(std::string& out, const Digits& g) {
  if (g.negative) out += '-';
  if (g.exp >= g.n - 1) {
    out.append(g.d, static_cast<std::size_t>(g.n));
    out.append(static_cast<std::size_t>(g.exp - g.n + 1), '0');
    out += ".0";
  } else if (g.exp >= 0) {
    out.append(g.d, static_cast<std::size_t>(g.exp + 1));
    out += '.';
    out.append(g.d + g.exp + 1, static_cast<std::size_t>(g.n - g.exp - 1));
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-g.exp - 1), '0');
    out.append(g.d, static_cast<std::size_t>(g.n));
  }
}

// Fixed notation for exponents -5..15, scientific outside; the two number
// layouts differ only in whether a non-negative exponent carries a '+'.
void append_short_float(std::string& out, double value, bool plus_exponent) {
  if (value == 0.0) {
    out += std::signbit(value) ? "-0.0" : "0.0";
    return;
  }
  Digits g = shortest_digits(value);
  if (g.exp >= -5 && g.exp <= 15) {
    append_fixed(out, g);
    return;
  }
  char buf[40];
  char* p = buf;
  if (g.negative) *p++ = '-';
  *p++ = g.d[0];
  if (g.n > 1) {
    *p++ = '.';
    for (int k = 1; k < g.n; ++k) *p++ = g.d[k];
  }
  *p++ = 'e';
  if (g.exp < 0)
    *p++ = '-';
  else if (plus_exponent)
    *p++ = '+';
  p = std::to_chars(p, buf + sizeof buf, g.exp < 0 ? -g.exp : g.exp).ptr;
  out.append(buf, static_cast<std::size_t>(p - buf));
}

}  // namespace

void append_number_text(std::string& out, double value) {
  if (std::isnan(value)) {
    out += ".nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-.inf" : ".inf";
    return;
  }
  append_short_float(out, value, false);
}

void append_decimal(std::string& out, u128 value) {
  char buf[40];
  char* p = buf + sizeof buf;
  do {
    *--p = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  out.append(p, static_cast<std::size_t>(buf + sizeof buf - p));
}

void append_decimal(std::string& out, i128 value) {
  if (value < 0) {
    out += '-';
    append_decimal(out, static_cast<u128>(0 - static_cast<u128>(value)));
  } else {
    append_decimal(out, static_cast<u128>(value));
  }
}

void append_description_float(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  if (value == 0.0) {
    out += std::signbit(value) ? "-0.0" : "0.0";
    return;
  }
  append_fixed(out, shortest_digits(value));
}

void append_json_float(std::string& out, double value) { append_short_float(out, value, true); }

}  // namespace zavlek::base
