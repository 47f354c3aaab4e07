// The coordinate that names a package or project: "type:namespace:name:version".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "models/codec.h"
#include "models/model.h"
#include "reading/seeded_hash.h"

namespace zavlek::models::rir {

// Kept as its text with the positions of its three separators: a parsed
// identifier's text form is exactly the text that was parsed, and since no
// part holds ':', equal texts mean equal parts.
class Identifier {
 public:
  Identifier() = default;

  // Splits at every ':'; exactly four pieces, empty ones allowed.
  static std::optional<Identifier> from_str(Text text, ValidationError* error = nullptr);

  Text text() const { return text_; }
  Text type() const { return text_.substr(0, colon(0)); }
  Text namespace_() const { return text_.substr(colon(0) + 1, colon(1) - colon(0) - 1); }
  Text name() const { return text_.substr(colon(1) + 1, colon(2) - colon(1) - 1); }
  Text version() const { return text_.substr(colon(2) + 1); }

  friend bool operator==(const Identifier& a, const Identifier& b) { return a.text_ == b.text_; }

 private:
  // The position of separator `i` (0 to 2). Positions are kept in 32 bits;
  // a text too long for that (`kFar`) finds its separators again when asked.
  static constexpr std::uint32_t kFar = UINT32_MAX;
  std::size_t colon(std::size_t i) const { return c_[i] != kFar ? c_[i] : far_colon(i); }
  std::size_t far_colon(std::size_t i) const;

  Text text_ = ":::";
  std::uint32_t c_[3] = {0, 1, 2};
};

}  // namespace zavlek::models::rir

template <>
struct std::hash<zavlek::models::rir::Identifier> {
  std::size_t operator()(const zavlek::models::rir::Identifier& id) const {
    return zavlek::reading::seeded_hash(id.text());
  }
};

namespace zavlek::models {

template <>
struct Codec<rir::Identifier> {
  static constexpr std::string_view hint = "Identifier";
  static bool read(reading::EventReader& r, rir::Identifier& out) {
    Text text;
    return reading::read_string(r, text) && parse(r, text, out);
  }
  static bool read_content(reading::EventReader& r, const reading::Content& c, rir::Identifier& out) {
    Text text;
    return Codec<Text>::read_content(r, c, text) && parse(r, text, out);
  }
  static bool parse(reading::EventReader& r, Text text, rir::Identifier& out) {
    ValidationError error = ValidationError::generic({});
    auto id = rir::Identifier::from_str(text, &error);
    // The parse error has no position: the enclosing mapping or sequence
    // gives it one.
    if (!id) return r.fail(error.display());
    out = *id;
    return true;
  }
  template <class W>
  static bool write(W& w, const rir::Identifier& v, std::string_view) {
    return w.str(v.text());
  }
};

}  // namespace zavlek::models
