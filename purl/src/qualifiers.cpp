#include "qualifiers.h"

#include <algorithm>
#include <cstdint>

#include "lowercase.h"
#include "percent.h"

namespace zavlek::purl {
namespace {

constexpr unsigned char ascii_lower(unsigned char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Byte-order comparison of a stored (lower-case) key with `key` lowered.
int compare_lowered(std::string_view stored, std::string_view key) noexcept {
  const std::size_t n = std::min(stored.size(), key.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(stored[i]);
    const auto b = ascii_lower(static_cast<unsigned char>(key[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (stored.size() == key.size()) return 0;
  return stored.size() < key.size() ? -1 : 1;
}

std::string lowered_key(std::string_view key) {
  std::string out(key);
  for (char& c : out) c = static_cast<char>(ascii_lower(static_cast<unsigned char>(c)));
  return out;
}

bool is_hex_digit(char c) noexcept {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

bool is_valid_qualifier_name(std::string_view key) noexcept {
  if (key.empty()) return false;
  for (const char c : key) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

void VacantEntry::insert(std::string value) {
  owner_->items_.insert(owner_->items_.begin() + static_cast<std::ptrdiff_t>(index_),
                        Qualifier{lowered_key(key_), std::move(value)});
}

std::pair<std::size_t, bool> Qualifiers::search(std::string_view key) const noexcept {
  std::size_t lo = 0;
  std::size_t hi = items_.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const int c = compare_lowered(items_[mid].key, key);
    if (c == 0) return {mid, true};
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return {lo, false};
}

QualifierEntry Qualifiers::entry(std::string_view key) {
  if (!is_valid_qualifier_name(key)) return ParseError::invalid_qualifier();
  const auto [index, found] = search(key);
  if (found) return OccupiedEntry{index};
  return VacantEntry(*this, index, key);
}

const std::string* Qualifiers::get(std::string_view key) const noexcept {
  const auto [index, found] = search(key);
  return found ? &items_[index].value : nullptr;
}

std::string* Qualifiers::get(std::string_view key) noexcept {
  const auto [index, found] = search(key);
  return found ? &items_[index].value : nullptr;
}

// Equivalent to taking the pieces in order and calling entry() and insert()
// for each, but without inserting into the middle of a sorted list once per
// piece, which is quadratic in the number of qualifiers. All pieces up to the
// first failing one are decoded first, one list element per piece; repeated
// keys are then found by sorting. A repeated key is reported if it comes no
// later than the first other failing piece, since the key check of a piece
// precedes the decoding of its value.
std::optional<ParseError> decode_qualifiers(std::string_view text, Qualifiers& qualifiers) {
  std::vector<Qualifier>& items = qualifiers.items_;
  items.clear();
  items.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '&')) + 1);

  std::optional<ParseError> failure;
  std::size_t failure_piece = SIZE_MAX;  // also the index of its element, if it has one
  std::size_t pos = 0;
  for (std::size_t piece_no = 0;; ++piece_no) {
    std::size_t end = text.find('&', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(pos, end - pos);
    const std::size_t eq = piece.find('=');
    if (eq == std::string_view::npos || !is_valid_qualifier_name(piece.substr(0, eq))) {
      failure = ParseError::invalid_qualifier();
      failure_piece = piece_no;
      break;
    }
    Qualifier& q = items.emplace_back(Qualifier{lowered_key(piece.substr(0, eq)), {}});
    if (auto error = decode(piece.substr(eq + 1), q.value)) {
      failure = error;
      failure_piece = piece_no;
      q.value.clear();  // not recorded
      break;
    }
    if (end == text.size()) break;
    pos = end + 1;
  }
  // Element i belongs to piece i; a piece is recorded when its value decoded
  // to a non-empty text.
  const auto recorded = [&](std::size_t i) { return !items[i].value.empty(); };

  // Usual case: keys already ascending, so none repeats and nothing moves.
  bool ascending = true;
  for (std::size_t i = 1; i < items.size() && ascending; ++i) ascending = items[i - 1].key < items[i].key;
  if (ascending) {
    if (failure) return failure;
    std::erase_if(items, [](const Qualifier& q) { return q.value.empty(); });
    return std::nullopt;
  }

  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = items[a].key.compare(items[b].key);
    return c < 0 || (c == 0 && a < b);
  });

  // The first piece whose key was already recorded by an earlier piece.
  std::size_t first_repeat = SIZE_MAX;
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j < order.size() && items[order[j]].key == items[order[i]].key) ++j;
    for (std::size_t k = i; k < j; ++k) {
      if (recorded(order[k])) {
        if (k + 1 < j) first_repeat = std::min(first_repeat, order[k + 1]);
        break;
      }
    }
    i = j;
  }
  if (first_repeat != SIZE_MAX && first_repeat <= failure_piece) return ParseError::invalid_qualifier();
  if (failure) return failure;

  std::vector<Qualifier> sorted;
  sorted.reserve(items.size());
  for (const std::size_t i : order) {
    if (recorded(i)) sorted.push_back(std::move(items[i]));
  }
  items = std::move(sorted);
  return std::nullopt;
}

std::variant<Checksum, ParseError> Checksum::try_from(std::string_view value) {
  Checksum checksum;
  std::size_t pos = 0;
  while (true) {
    std::size_t end = value.find(',', pos);
    if (end == std::string_view::npos) end = value.size();
    const std::string_view piece = value.substr(pos, end - pos);
    const std::size_t colon = piece.rfind(':');
    if (colon == std::string_view::npos) return ParseError::invalid_qualifier();
    checksum.entries_.push_back(Entry{copy_as_lowercase(piece.substr(0, colon)), std::string(piece.substr(colon + 1))});
    if (end == value.size()) break;
    pos = end + 1;
  }
  std::sort(checksum.entries_.begin(), checksum.entries_.end(),
            [](const Entry& a, const Entry& b) { return a.algorithm < b.algorithm; });
  const auto repeat = std::adjacent_find(checksum.entries_.begin(), checksum.entries_.end(),
                                         [](const Entry& a, const Entry& b) { return a.algorithm == b.algorithm; });
  if (repeat != checksum.entries_.end()) return ParseError::invalid_qualifier();
  return checksum;
}

std::optional<ParseError> Checksum::write(std::string& out) const {
  out.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.digest.size() % 2 != 0 || !std::all_of(e.digest.begin(), e.digest.end(), is_hex_digit)) {
      return ParseError::invalid_qualifier();
    }
    if (i != 0) out.push_back(',');
    out += e.algorithm;
    out.push_back(':');
    for (const char c : e.digest) out.push_back(static_cast<char>(ascii_lower(static_cast<unsigned char>(c))));
  }
  return std::nullopt;
}

}  // namespace zavlek::purl
