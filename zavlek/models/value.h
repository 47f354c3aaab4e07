// Value equality and hashing over every type a record can hold: scalars,
// texts, floats (by bit pattern, so a NaN equals itself and a set never
// holds two copies of one NaN score), optionals, lists, sets, maps, tuples
// and free-form values (whose floats are always finite and compare by value). Records get theirs from their field table
// (models/record.h), so a field added to a record is never left out of its
// equality.
//
// Sets and maps compare as sets and maps: the same size, and every element
// (key) of one found in the other with an equal value. Their hash does not
// depend on order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "reading/json_value.h"
#include "reading/seeded_hash.h"

namespace zavlek::models {

template <class T, class = void>
struct Value {
  // Types with a keyed std::hash (identifiers) and an operator==.
  static std::size_t hash(const T& v) { return std::hash<T>{}(v); }
  static bool equal(const T& a, const T& b) { return a == b; }
};

template <class T>
bool value_equal(const T& a, const T& b) {
  return Value<T>::equal(a, b);
}
template <class T>
std::size_t value_hash(const T& v) {
  return Value<T>::hash(v);
}

template <class T>
struct Value<T, std::enable_if_t<std::is_convertible_v<const T&, std::string_view> && !std::is_pointer_v<T>>> {
  static std::size_t hash(const T& v) { return reading::seeded_hash(std::string_view(v)); }
  static bool equal(const T& a, const T& b) { return std::string_view(a) == std::string_view(b); }
};

template <class T>
struct Value<T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>> {
  static std::size_t hash(const T& v) { return reading::seeded_hash(static_cast<std::uint64_t>(v)); }
  static bool equal(const T& a, const T& b) { return a == b; }
};

template <>
struct Value<double> {
  static std::size_t hash(const double& v) { return reading::seeded_hash(std::bit_cast<std::uint64_t>(v)); }
  static bool equal(const double& a, const double& b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  }
};

template <class T>
struct Value<std::optional<T>> {
  static std::size_t hash(const std::optional<T>& v) { return v ? value_hash(*v) : 0x6f7074u; }
  static bool equal(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b) return !a && !b;
    return value_equal(*a, *b);
  }
};

template <class T>
struct Value<std::vector<T>> {
  static std::size_t hash(const std::vector<T>& v) {
    std::uint64_t h = reading::seeded_hash(static_cast<std::uint64_t>(v.size()));
    for (const auto& item : v) h = reading::hash_combine(h, value_hash(item));
    return h;
  }
  static bool equal(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!value_equal(a[i], b[i])) return false;
    return true;
  }
};

template <class... T>
struct Value<std::tuple<T...>> {
  static std::size_t hash(const std::tuple<T...>& v) {
    return std::apply(
        [](const auto&... part) {
          std::uint64_t h = 0x7475706c65u;
          ((h = reading::hash_combine(h, value_hash(part))), ...);
          return h;
        },
        v);
  }
  static bool equal(const std::tuple<T...>& a, const std::tuple<T...>& b) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (value_equal(std::get<I>(a), std::get<I>(b)) && ...);
    }
    (std::index_sequence_for<T...>{});
  }
};

template <>
struct Value<reading::JsonValue> {
  using J = reading::JsonValue;
  static std::size_t hash(const J& v) {
    std::uint64_t h = reading::seeded_hash(static_cast<std::uint64_t>(v.kind));
    switch (v.kind) {
      case J::Kind::Null:
        return h;
      case J::Kind::Bool:
        return reading::hash_combine(h, v.b);
      case J::Kind::UInt:
        return reading::hash_combine(h, value_hash(v.u));
      case J::Kind::Int:
        return reading::hash_combine(h, value_hash(v.i));
      case J::Kind::Float:
        return reading::hash_combine(h, value_hash(v.f == 0.0 ? 0.0 : v.f));
      case J::Kind::String:
        return reading::hash_combine(h, value_hash(v.str));
      case J::Kind::Array:
        for (const auto& item : v.items) h = reading::hash_combine(h, hash(item));
        return h;
      case J::Kind::Object:
        // Members are sorted by key, so their order is the value's own.
        for (const auto& [key, value] : v.members)
          h = reading::hash_combine(reading::hash_combine(h, value_hash(key)), hash(value));
        return h;
    }
    return h;
  }
  // Floats here are always finite, and 0.0 == -0.0 hashes alike below.
  static bool equal(const J& a, const J& b) { return a == b; }
};

}  // namespace zavlek::models
