#include "models/rir/coerce.h"

#include <string>

#include "reading/quoted.h"

namespace zavlek::models::rir {

std::optional<Text> scalar_to_string(const reading::YamlValue& v, reading::TextArena& arena) {
  using K = reading::YamlValue::Kind;
  switch (v.kind) {
    case K::Bool:
      return v.b ? Text("true") : Text("false");
    case K::Number: {
      std::string text;
      reading::append_number_text(text, v);
      return arena.store(text);
    }
    case K::String:
      return v.str;
    default:
      return std::nullopt;
  }
}

bool OptionalStringFromScalar::read(reading::EventReader& r, std::optional<Text>& out) {
  bool present = false;
  return reading::read_optional(r, present, [&] {
    reading::YamlValue v;
    if (!reading::YamlValue::read(r, v)) return false;
    if (v.kind == reading::YamlValue::Kind::Null) return true;
    std::optional<Text> text = scalar_to_string(v, *r.document().arena);
    if (!text) return r.fail(std::string("expected a string or an integer scalar"));
    if (!text->empty()) out = *text;
    return true;
  });
}

bool OptionalStringMapFromScalars::read(reading::EventReader& r, std::optional<Map>& out) {
  bool present = false;
  return reading::read_optional(r, present, [&] {
    OrderedMap<Text, reading::YamlValue> values;
    if (!Codec<OrderedMap<Text, reading::YamlValue>>::read(r, values)) return false;
    Map texts;
    for (const auto& [key, value] : values) {
      std::optional<Text> text = scalar_to_string(value, *r.document().arena);
      if (!text) {
        std::string m = "option '";
        const Text name = key;  // a structured binding is not captured by every compiler
        reading::append_quoted(m, [&](reading::QuoteWriter& q) { q.text(name); });
        m += "' is not a scalar";
        return r.fail(std::move(m));
      }
      texts.insert_or_assign(key, *text);
    }
    out = std::move(texts);
    return true;
  });
}

}  // namespace zavlek::models::rir
