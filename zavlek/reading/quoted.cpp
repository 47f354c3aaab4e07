#include "reading/quoted.h"

#include "reading/scalar.h"

namespace zavlek::reading {
namespace {

// Texts at least this long are counted once per value past the limit.
constexpr std::size_t kCountOnce = 64;

bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

std::uint64_t count_characters(std::string_view s) {
  std::uint64_t n = 0;
  for (char c : s) n += starts_character(c);
  return n;
}

}  // namespace

template <class Count>
std::uint64_t QuoteWriter::count_once(Counts& counts, std::string_view s, Count&& count) {
  if (s.size() < kCountOnce) return count();
  auto [it, added] = counts.try_emplace(s.data(), s.size(), 0);
  if (added || it->second.first != s.size()) it->second = {s.size(), count()};
  return it->second.second;
}

void QuoteWriter::text(std::string_view s) {
  if (shown_ == kQuoteLimit) {
    left_ += count_once(texts_, s, [&] { return count_characters(s); });
    return;
  }
  const std::uint64_t room = kQuoteLimit - shown_;
  std::uint64_t characters = 0;
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    if (!starts_character(s[i])) continue;
    if (characters == room) break;
    ++characters;
  }
  out_.append(s.data(), i);
  shown_ += characters;
  if (i < s.size()) left_ += count_characters(s.substr(i));
}

void QuoteWriter::debug_quoted(std::string_view s) {
  if (shown_ == kQuoteLimit) {
    left_ += count_once(debug_quoted_, s, [&] {
      std::uint64_t n = 2;  // the quotes
      for_each_debug_piece(s, [&](std::string_view piece) { n += count_characters(piece); });
      return n;
    });
    return;
  }
  text("\"");
  for_each_debug_piece(s, [&](std::string_view piece) { text(piece); });
  text("\"");
}

void QuoteWriter::finish() {
  if (left_ == 0) return;
  out_ += "... (";
  out_ += std::to_string(left_);
  out_ += left_ == 1 ? " more character)" : " more characters)";
}

}  // namespace zavlek::reading
