#include "json/growing_text.h"

#include <cstdint>
#include <new>

namespace zavlek::json {

namespace {

// Where a text starts: small, since doubling from here costs little.
constexpr std::size_t kFirstCapacity = 4096;

}  // namespace

void GrowingText::resize_block(std::size_t capacity) {
  void* block = std::realloc(data_, capacity);
  if (block == nullptr) throw std::bad_alloc();
  data_ = static_cast<char*>(block);
  capacity_ = capacity;
}

void GrowingText::grow(std::size_t more) {
  if (more > SIZE_MAX - size_) throw std::bad_alloc();
  const std::size_t needed = size_ + more;
  const std::size_t doubled = capacity_ > SIZE_MAX / 2 ? SIZE_MAX : 2 * capacity_;
  const std::size_t some_more = needed + needed / 16 < needed ? needed : needed + needed / 16;
  for (const std::size_t capacity : {doubled, some_more, needed}) {
    if (capacity < needed) continue;
    const std::size_t wanted = capacity < kFirstCapacity ? kFirstCapacity : capacity;
    if (void* block = std::realloc(data_, wanted)) {
      data_ = static_cast<char*>(block);
      capacity_ = wanted;
      return;
    }
  }
  throw std::bad_alloc();
}

void GrowingText::shrink_to_fit() noexcept {
  if (size_ == 0 || size_ == capacity_) return;
  if (void* block = std::realloc(data_, size_)) {
    data_ = static_cast<char*>(block);
    capacity_ = size_;
  }
}

}  // namespace zavlek::json
