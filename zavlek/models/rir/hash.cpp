#include "models/rir/hash.h"

namespace zavlek::models::rir {

Text canonical_algorithm(Text text) {
  struct Spelling {
    std::string_view input;
    std::string_view result;
  };
  static constexpr Spelling kSpellings[] = {
      {"MD5", "MD5"},        {"SHA1", "SHA1"},       {"SHA-1", "SHA1"},        {"SHA256", "SHA256"},
      {"SHA-256", "SHA256"}, {"SHA384", "SHA384"},   {"SHA-384", "SHA384"},    {"SHA512", "SHA512"},
      {"SHA-512", "SHA512"}, {"SHA1GIT", "SHA1GIT"}, {"SHA-1-GIT", "SHA1GIT"}, {"SHA1-GIT", "SHA1GIT"},
      {"SWHID", "SHA1GIT"},
  };
  for (const Spelling& s : kSpellings)
    if (s.input == text) return s.result;
  return "UNKNOWN";
}

}  // namespace zavlek::models::rir
