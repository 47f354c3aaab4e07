// Stable storage for texts that cannot be borrowed from the input (scalars
// with escapes or folding, tags). Texts never move once stored, so records
// may keep views into the arena for as long as it lives.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace zavlek::reading {

class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  std::string_view store(std::string_view text) {
    if (text.empty()) return {};
    char* p = allocate(text.size());
    std::memcpy(p, text.data(), text.size());
    return {p, text.size()};
  }

  char* allocate(std::size_t size) {
    if (size > kBlock / 4) {
      // A large text gets a block of its own, so it does not waste the rest
      // of the shared block.
      blocks_.emplace_back(new char[size]);
      reserved_ += size;
      return blocks_.back().get();
    }
    if (size > static_cast<std::size_t>(end_ - cur_)) {
      blocks_.emplace_back(new char[kBlock]);
      reserved_ += kBlock;
      cur_ = blocks_.back().get();
      end_ = cur_ + kBlock;
    }
    char* p = cur_;
    cur_ += size;
    return p;
  }

  std::size_t bytes_reserved() const { return reserved_; }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* cur_ = nullptr;
  char* end_ = nullptr;
  std::size_t reserved_ = 0;
};

}  // namespace zavlek::reading
