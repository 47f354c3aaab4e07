// The kind of version-control system: one of the known spellings, in the
// case it was given, or the empty text for anything else.
#pragma once

#include <string_view>

#include "models/codec.h"
#include "models/value.h"

namespace zavlek::models::rir {

struct VcsType {
  Text value;

  // Never fails: an unknown kind becomes the empty text.
  static VcsType create(Text text);

  friend bool operator==(const VcsType&, const VcsType&) = default;
};

}  // namespace zavlek::models::rir

namespace zavlek::models {

template <>
struct Value<rir::VcsType> : Value<Text> {
  static std::size_t hash(const rir::VcsType& v) { return value_hash(v.value); }
  static bool equal(const rir::VcsType& a, const rir::VcsType& b) { return a.value == b.value; }
};

template <>
struct Codec<rir::VcsType> {
  static constexpr std::string_view hint = "VcsType";
  static bool read(reading::EventReader& r, rir::VcsType& out) {
    Text text;
    if (!reading::read_string(r, text)) return false;
    out = rir::VcsType::create(text);
    return true;
  }
  static bool read_content(reading::EventReader& r, const reading::Content& c, rir::VcsType& out) {
    Text text;
    if (!Codec<Text>::read_content(r, c, text)) return false;
    out = rir::VcsType::create(text);
    return true;
  }
  template <class W>
  static bool write(W& w, const rir::VcsType& v, std::string_view) {
    return w.str(v.value);
  }
};

}  // namespace zavlek::models
