// The type of a record's field table (models/record.h): its fields in
// order, reached like a tuple's elements (std::tuple_size, and `get<I>`
// found by argument-dependent lookup). Not a std::tuple: every unit that
// sees a record builds its table's type, and a tuple's constructors cost the
// compiler many times more.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zavlek::models {

template <std::size_t I, class F>
struct FieldSlot {
  F field;
};

template <class Indexes, class... F>
struct FieldSlots;
template <std::size_t... I, class... F>
struct FieldSlots<std::index_sequence<I...>, F...> : FieldSlot<I, F>... {
  constexpr explicit FieldSlots(F... fields) : FieldSlot<I, F>{fields}... {}
};

template <class... F>
struct Fields : FieldSlots<std::index_sequence_for<F...>, F...> {
  constexpr explicit Fields(F... fields) : FieldSlots<std::index_sequence_for<F...>, F...>(fields...) {}
};
template <class... F>
Fields(F...) -> Fields<F...>;

template <std::size_t I, class F>
constexpr const F& get(const FieldSlot<I, F>& slot) {
  return slot.field;
}

}  // namespace zavlek::models

template <class... F>
struct std::tuple_size<zavlek::models::Fields<F...>> : std::integral_constant<std::size_t, sizeof...(F)> {};
