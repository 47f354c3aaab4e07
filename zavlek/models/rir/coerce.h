// Values that the model keeps as text whatever YAML type their author wrote
// (line ranges, package-manager options): numbers and booleans become their
// texts.
#pragma once

#include <optional>
#include <string_view>

#include "models/codec.h"
#include "reading/yaml_value.h"

namespace zavlek::models::rir {

// The text of a scalar value: booleans and numbers as their texts, strings
// unchanged; none for null, sequences, mappings and tagged values. New texts
// go to `arena`.
std::optional<Text> scalar_to_string(const reading::YamlValue& v, reading::TextArena& arena);

// Field reader: none for an absent, empty or null value and for an empty
// text; a scalar's text; fails on collections and tagged values.
struct OptionalStringFromScalar {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, std::optional<Text>& out);
  template <class W>
  static bool write(W& w, const std::optional<Text>& v, std::string_view h) {
    return Codec<std::optional<Text>>::write(w, v, h);
  }
};

// Field reader: none for an empty or null value, else a map of option names
// to the texts of their scalar values.
struct OptionalStringMapFromScalars {
  using Map = OrderedMap<Text, Text>;
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, std::optional<Map>& out);
  template <class W>
  static bool write(W& w, const std::optional<Map>& v, std::string_view h) {
    return Codec<std::optional<Map>>::write(w, v, h);
  }
};

}  // namespace zavlek::models::rir
