// Enumerations: a closed set of values numbered from 1, each with an exact
// upper-case name. A value is read from its name or its code and written as
// its name.
//
// An enumeration is declared once, at namespace scope, with its values in
// code order:
//   ZAVLEK_ENUMERATION(PackageLinkage, DYNAMIC, STATIC, PROJECT_DYNAMIC, PROJECT_STATIC);
// The one list gives both the enum (DYNAMIC = 1, ...) and the names, so the
// two cannot disagree. Code 0 is `E::Unset`: the value of a member left
// without an initializer. Reading never produces it, and writing it fails
// with a clear message instead of inventing a name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "models/codec.h"
#include "reading/content.h"
#include "reading/yaml_value.h"

namespace zavlek::models {

// The name and the value names of one enumeration, code 1 first.
template <std::size_t N>
struct EnumNames {
  std::string_view name;
  std::array<std::string_view, N> names;
};

namespace detail {

constexpr bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// How many names a stringified value list holds.
constexpr std::size_t count_enum_names(std::string_view list) {
  std::size_t n = 1;
  for (char c : list) n += c == ',';
  return n;
}

// Splits the stringified value list of ZAVLEK_ENUMERATION into its names.
template <std::size_t N>
constexpr EnumNames<N> make_enum_names(std::string_view name, std::string_view list) {
  EnumNames<N> result{name, {}};
  std::size_t i = 0;
  for (auto& out : result.names) {
    std::size_t end = list.find(',', i);
    if (end == std::string_view::npos) end = list.size();
    std::size_t b = i, e = end;
    while (b < e && is_space(list[b])) ++b;
    while (e > b && is_space(list[e - 1])) --e;
    out = list.substr(b, e - b);
    i = end + 1;
  }
  return result;
}

// Value names are upper snake case and distinct; an explicit `= code` in the
// list would break the numbering the names are taken from.
template <std::size_t N>
constexpr bool enum_names_valid(const EnumNames<N>& e) {
  for (std::size_t i = 0; i < N; ++i) {
    std::string_view n = e.names[i];
    if (n.empty()) return false;
    for (char c : n)
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (e.names[j] == n) return false;
  }
  return true;
}

}  // namespace detail

// The names of enumeration E, found through the function the declaration
// macro defines beside E.
template <class E>
inline constexpr auto enum_names = zavlek_enumeration(E{});

template <class E>
concept Enumeration = std::is_enum_v<E> && requires(E e) {
  zavlek_enumeration(e);
};

// The name of a value, or empty for `Unset` or a code outside the list.
template <Enumeration E>
constexpr std::string_view enum_name(E value) {
  auto code = static_cast<std::size_t>(value);
  constexpr auto& names = enum_names<E>.names;
  return code >= 1 && code <= names.size() ? names[code - 1] : std::string_view{};
}

namespace detail {

// Matches a generic value against the table of enumeration `enum_name`: the
// code of the value, or 0 after failing with "invalid {enum_name} value: {}".
std::size_t match_enum(reading::EventReader& r, std::string_view enum_name, const reading::YamlValue& v,
                       const std::string_view* names, std::size_t count);

std::string unset_enum_message(std::string_view enum_name, std::size_t code);

template <class E>
bool enum_from_value(reading::EventReader& r, const reading::YamlValue& v, E& out) {
  constexpr auto& names = enum_names<E>.names;
  std::size_t code = match_enum(r, enum_names<E>.name, v, names.data(), names.size());
  if (code == 0) return false;
  out = static_cast<E>(code);
  return true;
}

}  // namespace detail

template <Enumeration E>
struct Codec<E> {
  static constexpr std::string_view hint = enum_names<E>.name;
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
    std::string_view name = enum_name(v);
    if (name.empty()) return w.fail(detail::unset_enum_message(enum_names<E>.name, static_cast<std::size_t>(v)));
    return w.str(name);
  }
};

}  // namespace zavlek::models

// Declares enumeration `Name` with its values in code order (see the top of
// this file). Use at namespace scope.
#define ZAVLEK_ENUMERATION(Name, ...)                                                                         \
  enum class Name : std::uint8_t { Unset = 0, __VA_ARGS__ };                                                  \
  constexpr auto zavlek_enumeration(Name) {                                                                   \
    constexpr auto names =                                                                                    \
        ::zavlek::models::detail::make_enum_names< ::zavlek::models::detail::count_enum_names(#__VA_ARGS__)>( \
            #Name, #__VA_ARGS__);                                                                             \
    static_assert(::zavlek::models::detail::enum_names_valid(names),                                          \
                  "enumeration values are distinct upper-case names without explicit codes");                 \
    return names;                                                                                             \
  }                                                                                                           \
  static_assert(true, "")
