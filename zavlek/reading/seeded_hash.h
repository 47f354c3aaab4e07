// Keyed hashing for the hash tables that hold document data (sets, maps,
// generic mappings). The key is drawn once per process from the system's
// randomness, so no document can be written to make many of its keys
// collide and turn every insertion into a walk over all earlier ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zavlek::reading {

// SipHash-1-3 of the bytes under the process key.
std::uint64_t seeded_hash(const void* data, std::size_t size);

inline std::uint64_t seeded_hash(std::string_view text) { return seeded_hash(text.data(), text.size()); }
inline std::uint64_t seeded_hash(std::uint64_t value) { return seeded_hash(&value, sizeof value); }

// Folds the hash of one more part into `h`; the parts are seeded already.
inline std::uint64_t hash_combine(std::uint64_t h, std::uint64_t part) {
  return h ^ (part + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

}  // namespace zavlek::reading
