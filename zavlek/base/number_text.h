// The texts of numbers: in messages and YAML-like output, in "invalid type"
// descriptions, and in JSON.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zavlek::base {

using u128 = unsigned __int128;
using i128 = __int128;

// "Number text": integers in decimal; floats ".nan", ".inf", "-.inf", else
// shortest round-trip digits: fixed for 1..16 integer digits ("1.5",
// "1000.0"), "0.000123" for 1e-5 <= |v| < 1, else scientific ("1e20",
// "1.5e-7").
void append_number_text(std::string& out, double value);
void append_decimal(std::string& out, u128 value);
void append_decimal(std::string& out, i128 value);

// Integers are written by every writer of output too (into a std::string or
// any text with `append(data, size)`): inline.
template <class Out>
inline void append_number_text(Out& out, std::uint64_t value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

template <class Out>
inline void append_number_text(Out& out, std::int64_t value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

// The float of an "invalid type" description: plain decimal notation with the
// shortest round-trip digits, never an exponent, ".0" appended when there is
// no decimal point ("1000.0"); "inf", "-inf", "NaN".
void append_description_float(std::string& out, double value);

// The float layout of JSON output: shortest digits, exponent form with a sign
// ("1e+16", "1e-7") outside [1e-5, 1e16), "0.0", "-0.0". NaN and infinities
// are the caller's business (JSON null); this function must not be called
// with them.
void append_json_float(std::string& out, double value);

}  // namespace zavlek::base
