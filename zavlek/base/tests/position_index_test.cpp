// The position index under hashes that collide: every element is found
// again at its own position, and an absent one is not found.
#include "base/position_index.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zavlek {
namespace {

using base::PositionIndex;

// Elements are numbers; `hash` maps them to their hash.
void check(std::size_t count, bool reserved, const std::function<std::size_t(std::uint64_t)>& hash) {
  std::vector<std::uint64_t> items;
  PositionIndex index;
  if (reserved) index.reserve(count);
  auto find = [&](std::uint64_t v) {
    return index.find(
        items.size(), [&] { return hash(v); }, [&](std::size_t i) { return items[i] == v; });
  };
  for (std::uint64_t v = 0; v < count; ++v) {
    ASSERT_EQ(find(v), PositionIndex::npos) << v;
    items.push_back(v);
    index.added(items.size() - 1, [&](std::size_t i) { return hash(items[i]); });
    // Through every growth of the table, every element stays found.
    if ((v & (v + 1)) == 0 || v + 1 == count) {
      for (std::uint64_t w = 0; w <= v; ++w) ASSERT_EQ(find(w), w) << v << " " << w;
    }
  }
  EXPECT_EQ(find(count), PositionIndex::npos);
  EXPECT_EQ(find(count + 12345), PositionIndex::npos);
}

TEST(PositionIndex, FindsEveryPositionWhateverTheHashes) {
  const struct {
    std::string name;
    std::function<std::size_t(std::uint64_t)> hash;
  } hashes[] = {
      {"spread", [](std::uint64_t v) { return static_cast<std::size_t>(v * 0x9E3779B97F4A7C15ull); }},
      // The same first slot for all, told apart by the stored hash bits.
      {"same slot", [](std::uint64_t v) { return static_cast<std::size_t>(v << 20); }},
      // The same stored bits for all: only the comparison tells them apart.
      {"same stored bits", [](std::uint64_t v) { return static_cast<std::size_t>(v << 32 | 7); }},
      {"constant", [](std::uint64_t) { return std::size_t{42}; }},
  };
  for (const auto& h : hashes) {
    for (const bool reserved : {false, true}) {
      SCOPED_TRACE(h.name + (reserved ? ", reserved" : ""));
      // Within the linear form, just past it, and through growths.
      for (const std::size_t count : {std::size_t{0}, std::size_t{1}, PositionIndex::kLinearLimit,
                                      PositionIndex::kLinearLimit + 1, std::size_t{300}}) {
        check(count, reserved, h.hash);
      }
    }
  }
}

}  // namespace
}  // namespace zavlek
