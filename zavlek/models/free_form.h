// Free-form values in records: read by the JsonValue rules, written with
// their objects' members in key order.
#pragma once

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

}  // namespace zavlek::models
