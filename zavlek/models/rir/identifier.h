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
  Text type() const { return text_.substr(0, c1_); }
  Text namespace_() const { return text_.substr(c1_ + 1, c2_ - c1_ - 1); }
  Text name() const { return text_.substr(c2_ + 1, c3_ - c2_ - 1); }
  Text version() const { return text_.substr(c3_ + 1); }

  friend bool operator==(const Identifier& a, const Identifier& b) { return a.text_ == b.text_; }

 private:
  Text text_ = ":::";
  std::uint32_t c1_ = 0, c2_ = 1, c3_ = 2;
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
