// Tables generated from the Unicode Character Database by
// purl/tools/gen_lowercase.py; see unicode_lowercase_data.cpp for the version.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zavlek::purl::unicode_data {

struct CodePointRange {
  std::uint32_t first;
  std::uint32_t last;  // inclusive
};

struct SingleMapping {
  std::uint32_t code_point;
  std::uint32_t lower;
};

struct MultiMapping {
  std::uint32_t code_point;
  std::uint32_t length;  // 2 or 3
  std::uint32_t lower[3];
};

extern const char kUnicodeVersion[];
extern const CodePointRange kUppercase[];
extern const std::size_t kUppercaseCount;
extern const SingleMapping kLowerSingle[];
extern const std::size_t kLowerSingleCount;
extern const MultiMapping kLowerMulti[];
extern const std::size_t kLowerMultiCount;

}  // namespace zavlek::purl::unicode_data
