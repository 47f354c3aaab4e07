// A checksum: its value and the canonical name of its algorithm.
#pragma once

#include "models/record.h"

namespace zavlek::models::rir {

// Maps an algorithm spelling onto MD5, SHA1, SHA256, SHA384, SHA512,
// SHA1GIT, or UNKNOWN for anything else (matched exactly, case-sensitively).
Text canonical_algorithm(Text text);

// Reads a text and keeps its canonical algorithm name.
struct CanonicalAlgorithmCodec {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, Text& out) {
    if (!Codec<Text>::read(r, out)) return false;
    out = canonical_algorithm(out);
    return true;
  }
  static bool read_content(reading::EventReader& r, const reading::Content& c, Text& out) {
    if (!Codec<Text>::read_content(r, c, out)) return false;
    out = canonical_algorithm(out);
    return true;
  }
  template <class W>
  static bool write(W& w, const Text& v, std::string_view h) {
    return Codec<Text>::write(w, v, h);
  }
};

struct Hash {
  Text value;
  Text algorithm;

  static constexpr std::string_view kName = "Hash";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return Fields{
        Field<&Hash::value>{"value", Required},
        Field<&Hash::algorithm, CanonicalAlgorithmCodec>{"algorithm", Required},
    };
  }
};

}  // namespace zavlek::models::rir
