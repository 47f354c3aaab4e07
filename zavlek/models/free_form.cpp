#include "models/free_form.h"

namespace zavlek::models {

bool FlatCodec<JsonValue>::read(reading::EventReader& r, CollectedEntries& kept, JsonValue& out) {
  // The pairs become one buffered mapping whose keys are all strings, so the
  // free-form conversion applies its rules (nested keys must be strings,
  // non-finite floats become null, later keys win, members sorted) below the
  // top level only.
  reading::Content map;
  map.kind = reading::Content::Kind::Map;
  map.entries.reserve(kept.size());
  for (auto& [key, value] : kept) {
    reading::Content k;
    k.kind = reading::Content::Kind::String;
    k.str = key;
    map.entries.emplace_back(std::move(k), std::move(value));
  }
  return JsonValue::read_content(r, map, out);
}

std::string FlatCodec<JsonValue>::not_flattenable_message(const JsonValue& v) {
  std::string m = "can only flatten structs and maps (got ";
  switch (v.kind) {
    case JsonValue::Kind::Bool:
      m += "a boolean";
      break;
    case JsonValue::Kind::UInt:
    case JsonValue::Kind::Int:
      m += "an integer";
      break;
    case JsonValue::Kind::Float:
      m += "a float";
      break;
    case JsonValue::Kind::String:
      m += "a string";
      break;
    default:
      m += "a sequence";
      break;
  }
  m += ')';
  return m;
}

}  // namespace zavlek::models
