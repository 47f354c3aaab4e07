// Text that grows without being copied: for JSON texts of hundreds of
// megabytes whose size is not known before they are written.
//
// The text is one block from malloc, grown with realloc. A large block is
// one the allocator mapped on its own, and realloc moves such a block by
// remapping its pages (mremap) instead of copying them, so growing by
// doubling from a small start costs next to nothing, and the text never
// asks for much more address space than it fills: under an address-space
// limit it fails only when the text itself does not fit. It offers the part
// of std::string's interface that the JSON writer appends with.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace zavlek::json {

class GrowingText {
 public:
  GrowingText() noexcept = default;
  GrowingText(GrowingText&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  GrowingText& operator=(GrowingText&& other) noexcept {
    if (this != &other) {
      std::free(data_);
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  GrowingText(const GrowingText&) = delete;
  GrowingText& operator=(const GrowingText&) = delete;
  ~GrowingText() { std::free(data_); }

  // Room for `capacity` bytes in all. Throws std::bad_alloc when it cannot
  // be had.
  void reserve(std::size_t capacity) {
    if (capacity > capacity_) resize_block(capacity);
  }
  void clear() noexcept { size_ = 0; }
  // Gives back the room past the text (kept where that fails).
  void shrink_to_fit() noexcept;

  GrowingText& operator+=(char c) {
    if (size_ == capacity_) grow(1);
    data_[size_++] = c;
    return *this;
  }
  GrowingText& operator+=(std::string_view text) { return append(text.data(), text.size()); }
  GrowingText& append(const char* text, std::size_t n) {
    if (capacity_ - size_ < n) grow(n);
    if (n != 0) std::memcpy(data_ + size_, text, n);
    size_ += n;
    return *this;
  }
  GrowingText& append(std::size_t n, char c) {
    if (capacity_ - size_ < n) grow(n);
    if (n != 0) std::memset(data_ + size_, c, n);
    size_ += n;
    return *this;
  }

  char* data() noexcept { return data_; }
  const char* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  std::size_t capacity() const noexcept { return capacity_; }
  bool empty() const noexcept { return size_ == 0; }
  std::string_view view() const noexcept { return {data_, size_}; }
  std::string str() const { return std::string(view()); }

 private:
  // Room for `more` bytes past the text: twice the room there is, or, where
  // that much cannot be had, a little more than the text needs, or what it
  // needs. Throws std::bad_alloc when even that cannot be had.
  void grow(std::size_t more);
  void resize_block(std::size_t capacity);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace zavlek::json
