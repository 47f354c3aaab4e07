// Insertion-ordered sets and maps. A set keeps the first of equal elements;
// a map keeps the position of a key's first insertion and its latest value.
// Output follows insertion order, so one text always gives the same output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/position_index.h"
#include "models/value.h"
#include "reading/seeded_hash.h"

namespace zavlek::models {

// How elements of a set (or keys of a map) are compared and hashed:
// - a type with an `identity()` member by what that returns (a package by
//   its identifier);
// - a record that declares `static constexpr bool kFieldIdentity = true` by
//   every field of its table (models/value.h);
// - any other value by itself.
// A record held in a set must say which, so that no set silently compares
// records by a rule nobody chose. Elements come from the document, so hashes
// are keyed per process (reading/seeded_hash.h).
template <class T, class = void>
struct Identity {
  static_assert(
      !requires { T::fields(); } || requires { requires T::kFieldIdentity; },
      "a record held in a set or used as a map key declares identity() or "
      "`static constexpr bool kFieldIdentity = true`");
  static std::size_t hash(const T& v) { return value_hash(v); }
  static bool equal(const T& a, const T& b) { return value_equal(a, b); }
};

template <class T>
struct Identity<T, std::void_t<decltype(std::declval<const T&>().identity())>> {
  static std::size_t hash(const T& v) { return value_hash(v.identity()); }
  static bool equal(const T& a, const T& b) { return value_equal(a.identity(), b.identity()); }
};

namespace detail {

// The hash of one sought element, computed at most once and only if asked.
template <class T, class Id>
struct LazyHash {
  const T& value;
  std::size_t hash = 0;
  bool known = false;

  std::size_t operator()() {
    if (!known) {
      hash = Id::hash(value);
      known = true;
    }
    return hash;
  }
  // The hash once the element has moved to `moved`.
  std::size_t or_of(const T& moved) const { return known ? hash : Id::hash(moved); }
};

}  // namespace detail

template <class T, class Id = Identity<T>>
class OrderedSet {
 public:
  using value_type = T;

  // Inserts `v` unless an equal element is present. Returns whether it was
  // inserted.
  bool insert(T v) {
    detail::LazyHash<T, Id> hash{v};
    std::size_t found = index_.find(items_.size(), hash, [&](std::size_t i) { return Id::equal(items_[i], v); });
    if (found != base::PositionIndex::npos) return false;
    items_.push_back(std::move(v));
    std::size_t last = items_.size() - 1;
    index_.added(last, [&](std::size_t i) { return i == last ? hash.or_of(items_[i]) : Id::hash(items_[i]); });
    return true;
  }

  // For a set about to receive `n` elements (empty so far).
  void reserve(std::size_t n) {
    items_.reserve(n);
    index_.reserve(n);
  }

  // The element equal to `v`, if any.
  const T* find(const T& v) const {
    detail::LazyHash<T, Id> hash{v};
    std::size_t found = index_.find(items_.size(), hash, [&](std::size_t i) { return Id::equal(items_[i], v); });
    return found == base::PositionIndex::npos ? nullptr : &items_[found];
  }

  bool contains(const T& v) const { return find(v) != nullptr; }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const T& operator[](std::size_t i) const { return items_[i]; }

 private:
  std::vector<T> items_;
  base::PositionIndex index_;
};

template <class K, class V, class Id = Identity<K>>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using entry = std::pair<K, V>;

  // A repeated key keeps its first position and takes the later value.
  void insert_or_assign(K k, V v) {
    detail::LazyHash<K, Id> hash{k};
    std::size_t found =
        index_.find(entries_.size(), hash, [&](std::size_t i) { return Id::equal(entries_[i].first, k); });
    if (found != base::PositionIndex::npos) {
      entries_[found].second = std::move(v);
      return;
    }
    entries_.emplace_back(std::move(k), std::move(v));
    std::size_t last = entries_.size() - 1;
    index_.added(
        last, [&](std::size_t i) { return i == last ? hash.or_of(entries_[i].first) : Id::hash(entries_[i].first); });
  }

  const V* find(const K& k) const {
    detail::LazyHash<K, Id> hash{k};
    std::size_t found =
        index_.find(entries_.size(), hash, [&](std::size_t i) { return Id::equal(entries_[i].first, k); });
    return found == base::PositionIndex::npos ? nullptr : &entries_[found].second;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<entry> entries_;
  base::PositionIndex index_;
};

// Value equality of sets and maps: as sets and maps, whatever the order.
template <class T, class Id>
struct Value<OrderedSet<T, Id>> {
  static std::size_t hash(const OrderedSet<T, Id>& v) {
    std::uint64_t sum = 0;
    for (const auto& item : v) sum += value_hash(item);
    return reading::hash_combine(reading::seeded_hash(static_cast<std::uint64_t>(v.size())), sum);
  }
  static bool equal(const OrderedSet<T, Id>& a, const OrderedSet<T, Id>& b) {
    if (a.size() != b.size()) return false;
    for (const auto& item : a) {
      const T* other = b.find(item);
      if (!other || !value_equal(item, *other)) return false;
    }
    return true;
  }
};

template <class K, class V, class Id>
struct Value<OrderedMap<K, V, Id>> {
  static std::size_t hash(const OrderedMap<K, V, Id>& m) {
    std::uint64_t sum = 0;
    for (const auto& [k, v] : m) sum += reading::hash_combine(value_hash(k), value_hash(v));
    return reading::hash_combine(reading::seeded_hash(static_cast<std::uint64_t>(m.size())), sum);
  }
  static bool equal(const OrderedMap<K, V, Id>& a, const OrderedMap<K, V, Id>& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [k, v] : a) {
      const V* other = b.find(k);
      if (!other || !value_equal(v, *other)) return false;
    }
    return true;
  }
};

}  // namespace zavlek::models
