// Enumerations: a closed set of values numbered from 1, each with an exact
// upper-case name. A value is read from its name or its code and written as
// its name.
//
// An enumeration is an `enum class E : std::uint8_t` whose values are the
// codes, with a table:
//   template <> struct EnumTable<E> {
//     static constexpr std::string_view name = "E";
//     static constexpr std::array<std::string_view, N> names{...};  // code 1 first
//   };
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "models/codec.h"
#include "reading/content.h"
#include "reading/yaml_value.h"

namespace zavlek::models {

template <class E>
struct EnumTable;

template <class E, class = void>
struct is_enumeration : std::false_type {};
template <class E>
struct is_enumeration<E, std::void_t<decltype(EnumTable<E>::names)>> : std::true_type {};

template <class E>
constexpr std::string_view enum_name(E value) {
  return EnumTable<E>::names[static_cast<std::size_t>(value) - 1];
}

namespace detail {

// Matches a generic value against the table; on no match fills `shown` with
// what the message shows of the value.
bool match_enum(const reading::YamlValue& v, const std::string_view* names, std::size_t count,
                std::size_t& code, std::string& shown);

std::string invalid_enum_message(std::string_view enum_name, std::string_view shown);

template <class E>
bool enum_from_value(reading::EventReader& r, const reading::YamlValue& v, E& out) {
  constexpr auto& names = EnumTable<E>::names;
  std::size_t code = 0;
  std::string shown;
  if (!match_enum(v, names.data(), names.size(), code, shown))
    return r.fail(invalid_enum_message(EnumTable<E>::name, shown));
  out = static_cast<E>(code);
  return true;
}

}  // namespace detail

template <class E>
struct Codec<E, std::enable_if_t<is_enumeration<E>::value>> {
  static constexpr std::string_view hint = EnumTable<E>::name;
  // The node is read whole as a generic value before it is judged, so the
  // message carries the position of the mapping or sequence around it.
  static bool read(reading::EventReader& r, E& out) {
    reading::YamlValue v;
    return reading::YamlValue::read(r, v) && detail::enum_from_value(r, v, out);
  }
  static bool read_content(reading::EventReader& r, const reading::Content& c, E& out) {
    return detail::enum_from_value(r, reading::to_yaml_value(c), out);
  }
  template <class W>
  static bool write(W& w, const E& v, std::string_view) {
    return w.str(enum_name(v));
  }
};

}  // namespace zavlek::models
