// An index over the positions of a vector, for the insertion-ordered sets
// and maps of records and for the keys of generic mappings: the elements
// stay in their vector, in order, and the index finds one by its hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zavlek::base {

// Open-addressing index over positions of a vector. Small containers are
// searched linearly, build no table and compute no hash at all: most sets
// and maps of a document hold a handful of entries.
class PositionIndex {
 public:
  static constexpr std::size_t kLinearLimit = 8;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // `hash()` gives the sought element's hash, `eq_at(i)` compares it with
  // position i.
  template <class Hash, class Eq>
  std::size_t find(std::size_t size, Hash&& hash, Eq&& eq_at) const {
    if (table_.empty()) {
      for (std::size_t i = 0; i < size; ++i)
        if (eq_at(i)) return i;
      return npos;
    }
    std::size_t mask = table_.size() - 1;
    std::size_t h = hash();
    std::uint32_t tag = tag_of(h);
    for (std::size_t s = h & mask;; s = (s + 1) & mask) {
      std::uint64_t slot = table_[s];
      if (slot == 0) return npos;
      // The stored hash bits spare most comparisons of unequal elements.
      if (static_cast<std::uint32_t>(slot >> 32) == tag && eq_at((slot & 0xFFFFFFFFu) - 1))
        return (slot & 0xFFFFFFFFu) - 1;
    }
  }

  // Makes room for `n` positions at once, so filling them never rebuilds.
  // Only for an empty container: a reserved table holds every position.
  void reserve(std::size_t n) {
    if (n <= kLinearLimit || table_.size() >= 2 * n) return;
    std::size_t capacity = 64;
    while (capacity < 2 * n) capacity *= 2;
    table_.assign(capacity, 0);
  }

  // Records that position `pos` now exists; `hash_at(i)` gives the hash of
  // position i.
  template <class HashAt>
  void added(std::size_t pos, HashAt&& hash_at) {
    std::size_t size = pos + 1;
    if (table_.empty()) {
      if (size > kLinearLimit) {
        table_.assign(64, 0);
        for (std::size_t i = 0; i < size; ++i) put(i, hash_at(i));
      }
      return;
    }
    if (size * 2 > table_.size()) grow();
    put(pos, hash_at(pos));
  }

 private:
  // The low bits of the hash, those that choose the slot: a table that
  // grows places its entries again from them alone, without hashing its
  // elements again (a deep record's hash is costly). Entries of one chain
  // that started at different slots differ in them, and the rest of the
  // bits tell apart most of those that started at the same one.
  static std::uint32_t tag_of(std::size_t h) { return static_cast<std::uint32_t>(h); }

  void put(std::size_t pos, std::size_t h) {
    std::size_t mask = table_.size() - 1;
    std::size_t s = h & mask;
    while (table_[s] != 0) s = (s + 1) & mask;
    table_[s] = (static_cast<std::uint64_t>(tag_of(h)) << 32) | static_cast<std::uint32_t>(pos + 1);
  }

  // Doubles the table. Positions fit 32 bits, so the table never outgrows
  // the tags' bits.
  void grow() {
    std::vector<std::uint64_t> old(table_.size() * 2, 0);
    old.swap(table_);
    for (std::uint64_t slot : old)
      if (slot != 0) put((slot & 0xFFFFFFFFu) - 1, slot >> 32);
  }

  std::vector<std::uint64_t> table_;  // tag << 32 | position + 1; 0 is empty
};

}  // namespace zavlek::base
