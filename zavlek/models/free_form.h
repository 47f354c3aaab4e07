// Free-form values in records: read by the JsonValue rules, written with
// their objects' members in key order; and a free-form object flattened into
// the record that holds it.
#pragma once

#include <cstddef>
#include <string>

#include "models/codec.h"
#include "reading/json_value.h"

namespace zavlek::models {

using reading::JsonValue;

template <>
struct Codec<JsonValue> {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, JsonValue& out) { return JsonValue::read(r, out); }
  static bool read_content(reading::EventReader& r, const reading::Content& c, JsonValue& out) {
    return JsonValue::read_content(r, c, out);
  }
  template <class W>
  static bool write(W& w, const JsonValue& v, std::string_view) {
    switch (v.kind) {
      case JsonValue::Kind::Null:
        return w.null();
      case JsonValue::Kind::Bool:
        return w.boolean(v.b);
      case JsonValue::Kind::UInt:
        return w.u64(v.u);
      case JsonValue::Kind::Int:
        return w.i64(v.i);
      case JsonValue::Kind::Float:
        return w.f64(v.f);
      case JsonValue::Kind::String:
        return w.str(v.str);
      case JsonValue::Kind::Array:
        if (!w.begin_seq(v.items.size())) return false;
        for (const auto& item : v.items)
          if (!w.element() || !write(w, item, {})) return false;
        return w.end_seq();
      case JsonValue::Kind::Object:
        if (!w.begin_map({}, v.members.size())) return false;
        for (const auto& [key, value] : v.members)
          if (!w.key(key) || !write(w, value, {})) return false;
        return w.end_map();
    }
    return false;
  }
};

// A free-form object flattened into its holder (a scan storage's settings):
// every key the holder kept becomes a member, its text as written whatever
// its YAML type, the later of two equal keys winning. Values follow the
// free-form rules, so keys of nested mappings must be strings. Its keys are
// known only once read.
template <>
struct FlatCodec<JsonValue> {
  static bool read(reading::EventReader& r, CollectedEntries& kept, JsonValue& out);
  static std::size_t size(const JsonValue& v) { return v.kind == JsonValue::Kind::Object ? v.members.size() : 0; }
  // An unset part writes no entry; a part that is not an object cannot
  // stand in its holder's map.
  template <class W, class Key>
  static bool write(W& w, const JsonValue& v, Key&& key) {
    switch (v.kind) {
      case JsonValue::Kind::Object:
        break;
      case JsonValue::Kind::Null:
        return true;
      default:
        return w.fail(not_flattenable_message(v));
    }
    for (const auto& [name, value] : v.members)
      if (!key(name) || !Codec<JsonValue>::write(w, value, {})) return false;
    return true;
  }
  static std::string not_flattenable_message(const JsonValue& v);
};

}  // namespace zavlek::models
