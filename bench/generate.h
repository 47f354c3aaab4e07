// Deterministic generators of large YAML texts for the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zavlek::bench {

// A small deterministic pseudo-random sequence (same text every run).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

 private:
  std::uint64_t s_;
};

// A generic document of about `bytes` bytes: block and flow collections,
// plain, quoted and block scalars, numbers, booleans, anchors and aliases.
std::string generate_generic(std::size_t bytes);

// A license-classifications document with `categories` categories and
// `categorizations` categorizations.
std::string generate_license_classifications(std::size_t categories, std::size_t categorizations);

// A repository configuration with `curations` package curations and
// `configurations` package configurations, and a few entries of every other
// part.
std::string generate_repository_configuration(std::size_t curations, std::size_t configurations);

}  // namespace zavlek::bench
