#include "reading/quoted.h"

#include "base/debug_quoted.h"
#include "base/utf8.h"

namespace zavlek::reading {
namespace {

// Texts at least this long are counted once per value past the limit.
constexpr std::size_t kCountOnce = 64;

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
    left_ += count_once(texts_, s, [&] { return base::utf8::count_characters(s); });
    return;
  }
  const std::uint64_t room = kQuoteLimit - shown_;
  std::uint64_t characters = 0;
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    if (!base::utf8::starts_character(s[i])) continue;
    if (characters == room) break;
    ++characters;
  }
  out_.append(s.data(), i);
  shown_ += characters;
  if (i < s.size()) left_ += base::utf8::count_characters(s.substr(i));
}

void QuoteWriter::debug_quoted(std::string_view s) {
  if (shown_ == kQuoteLimit) {
    left_ += count_once(debug_quoted_, s, [&] {
      std::uint64_t n = 2;  // the quotes
      base::for_each_debug_piece(s, [&](std::string_view piece) { n += base::utf8::count_characters(piece); });
      return n;
    });
    return;
  }
  text("\"");
  base::for_each_debug_piece(s, [&](std::string_view piece) { text(piece); });
  text("\"");
}

void QuoteWriter::finish() {
  if (left_ == 0) return;
  out_ += "... (";
  out_ += std::to_string(left_);
  out_ += left_ == 1 ? " more character)" : " more characters)";
}

}  // namespace zavlek::reading
