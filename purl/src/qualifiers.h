// Qualifiers of a package URL and the "checksum" qualifier's value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "error.h"

namespace zavlek::purl {

// A qualifier: a key (non-empty; ASCII letters, digits, '.', '-', '_'; letters
// stored in lower case) and its decoded value.
struct Qualifier {
  std::string key;
  std::string value;

  friend bool operator==(const Qualifier&, const Qualifier&) = default;
};

// Whether `key` may name a qualifier: non-empty, and made only of ASCII
// letters, ASCII digits, '.', '-' and '_' (a digit may come first).
bool is_valid_qualifier_name(std::string_view key) noexcept;

class Qualifiers;

// Qualifiers::entry() found the key at `index`.
struct OccupiedEntry {
  std::size_t index;
};

// Qualifiers::entry() did not find the key; inserting at `index()` keeps the
// list sorted. Valid until the owning Qualifiers is next changed.
class VacantEntry {
 public:
  std::size_t index() const noexcept { return index_; }
  // Stores the key, with 'A'-'Z' lowered, and `value` at the vacant index.
  void insert(std::string value);

 private:
  friend class Qualifiers;
  VacantEntry(Qualifiers& owner, std::size_t index, std::string_view key) noexcept
      : owner_(&owner), index_(index), key_(key) {}
  Qualifiers* owner_;
  std::size_t index_;
  std::string_view key_;
};

// An invalid key (ParseError::invalid_qualifier()), an occupied or a vacant entry.
using QualifierEntry = std::variant<ParseError, OccupiedEntry, VacantEntry>;

// Qualifiers sorted ascending by key in byte order, keys unique, searched by
// binary search.
class Qualifiers {
 public:
  using const_iterator = std::vector<Qualifier>::const_iterator;

  // Looks up `key` with its ASCII letters lowered.
  QualifierEntry entry(std::string_view key);

  // The value stored under `key` (ASCII letters of `key` lowered for the
  // comparison), or null.
  const std::string* get(std::string_view key) const noexcept;
  std::string* get(std::string_view key) noexcept;

  // Keeps the qualifiers for which `pred(const Qualifier&)` holds, in order.
  template <class Pred>
  void retain(Pred pred) {
    std::erase_if(items_, [&pred](const Qualifier& q) { return !pred(q); });
  }

  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  const Qualifier& operator[](std::size_t i) const noexcept { return items_[i]; }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }
  void clear() noexcept { items_.clear(); }

  friend bool operator==(const Qualifiers&, const Qualifiers&) = default;

 private:
  friend class VacantEntry;
  friend std::optional<ParseError> decode_qualifiers(std::string_view, Qualifiers&);
  // Index of the first stored key not below `key` lowered, and whether it is equal.
  std::pair<std::size_t, bool> search(std::string_view key) const noexcept;

  std::vector<Qualifier> items_;
};

// Parses the qualifier text (what follows the '?') into `qualifiers`,
// replacing its contents. The text is split at every '&', keeping empty
// pieces; each piece must be key=value with a valid key that is not already
// present ("Invalid qualifier"); the value is percent-decoded (an invalid
// escape fails). A pair whose decoded value is empty is skipped and its key
// not recorded, so a later pair may use the key.
[[nodiscard]] std::optional<ParseError> decode_qualifiers(std::string_view text, Qualifiers& qualifiers);

// The parsed value of the "checksum" qualifier: algorithm:digest entries
// separated by ',', unique by lower-cased algorithm.
class Checksum {
 public:
  struct Entry {
    std::string algorithm;  // lower-cased
    std::string digest;     // as given
  };

  // Every ','-separated piece (empty ones too) is split at its last ':';
  // a piece without ':' or a repeated algorithm is "Invalid qualifier".
  static std::variant<Checksum, ParseError> try_from(std::string_view value);

  // Writes the normalised text into `out` (replacing it): the entries sorted
  // by algorithm in byte order, each as algorithm ':' digest with 'A'-'F'
  // lowered, joined with ','. A digest that is not an even number of
  // hexadecimal digits is "Invalid qualifier".
  [[nodiscard]] std::optional<ParseError> write(std::string& out) const;

  // The entries, sorted by algorithm.
  const std::vector<Entry>& entries() const noexcept { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace zavlek::purl
