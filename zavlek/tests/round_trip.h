// The round trip every loaded document must survive, whatever its kind: its
// JSON text, read back as YAML (JSON is YAML), loads as the same kind again
// and writes the same JSON text. It needs nothing from a record but its field
// table, so every record of every kind is covered without restating it.
//
// Two kinds of value cannot come back by design, and the texts may differ
// only on their lines:
// - a NaN or an infinity, which JSON writes as null;
// - characters that the JSON writer copies unescaped but YAML does not read
//   back as they are, and member names too long for a YAML key
//   (`yaml_changes`).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "json/json_document.h"
#include "json/json_writer.h"
#include "models/codec.h"
#include "models/document.h"
#include "models/rir/documents.h"

namespace zavlek::testing {

// The longest member name, in characters with its quotes, that YAML reads
// as a key: libyaml's limit on implicit keys.
inline constexpr std::size_t kYamlKeyLimit = 1024;

// Whether a line of the JSON layout starts with a member name longer than
// YAML reads as a key.
inline bool long_member_name(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i == line.size() || line[i] != '"') return false;
  std::size_t chars = 1;
  for (std::size_t j = i + 1; j < line.size(); ++j) {
    const auto c = static_cast<unsigned char>(line[j]);
    if ((c & 0xC0) != 0x80) ++chars;
    if (c == '\\') {
      ++j;
      ++chars;
    } else if (c == '"') {
      return j + 1 < line.size() && line[j + 1] == ':' && chars > kYamlKeyLimit;
    }
  }
  return false;
}

// Whether YAML reads `text`, lines of the JSON writer, back as something
// else. The JSON writer copies some characters unescaped that YAML does not
// read back as themselves in a double-quoted scalar: U+007F, the C1
// controls, U+FFFE and U+FFFF are not allowed in a YAML text, and U+0085,
// U+2028 and U+2029 are line breaks, which a quoted scalar folds (into a
// space, or trimming the spaces around them). And a member name longer than
// `kYamlKeyLimit` is no key to YAML. The text is valid UTF-8.
inline bool yaml_changes(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t line_start = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    if (i == n || p[i] == '\n') {
      if (long_member_name(text.substr(line_start, i - line_start))) return true;
      line_start = i + 1;
      continue;
    }
    const unsigned char c = p[i];
    if (c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < n && p[i + 1] >= 0x80 && p[i + 1] <= 0x9F) return true;
    if (c == 0xE2 && i + 2 < n && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9)) return true;
    if (c == 0xEF && i + 2 < n && p[i + 1] == 0xBF && p[i + 2] >= 0xBE) return true;
  }
  return false;
}

// Whether a value holds a NaN or an infinity: its compact JSON text spells
// them NaN, Infinity and -Infinity, the only tokens outside its strings with
// a capital letter.
template <class T>
bool holds_non_finite(const T& value) {
  json::JsonWriter w(json::JsonWriter::Style::Compact);
  if (!models::write(w, value, models::Codec<T>::hint)) return false;
  const std::string& text = w.text();
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == 'N' || c == 'I') {
      return true;
    }
  }
  return false;
}

// Whether `second` (the JSON text of a document read back from `first`)
// differs from `first` only where a value cannot come back: on lines of
// `first` that YAML changes, or, when the document held
// non-finite floats, on lines whose value is null.
inline bool differs_only_where_allowed(std::string_view first, std::string_view second, bool non_finite) {
  std::size_t a = 0;
  std::size_t b = 0;
  while (a <= first.size() && b <= second.size()) {
    std::size_t a_end = first.find('\n', a);
    std::size_t b_end = second.find('\n', b);
    if (a_end == std::string_view::npos) a_end = first.size();
    if (b_end == std::string_view::npos) b_end = second.size();
    const std::string_view line = first.substr(a, a_end - a);
    if (line != second.substr(b, b_end - b)) {
      const bool null_value = line.ends_with("null") || line.ends_with("null,");
      if (!yaml_changes(line) && !(non_finite && null_value)) return false;
    }
    const bool a_last = a_end == first.size();
    const bool b_last = b_end == second.size();
    if (a_last || b_last) return a_last && b_last;
    a = a_end + 1;
    b = b_end + 1;
  }
  return false;
}

struct RoundTrip {
  bool loaded = false;  // the text loaded (and validated) as a document of the kind
  std::string error;    // why it did not load
  std::string json;     // its JSON text, when it loaded
  std::string problem;  // empty, or what broke in the round trip
};

template <class Root>
RoundTrip round_trip(std::string_view text) {
  RoundTrip out;
  auto first = models::load_document<Root>(text, out.error);
  if (!first) {
    if (out.error.empty()) out.problem = "loading failed without a message";
    return out;
  }
  out.loaded = true;
  std::string error;
  if (!json::write_json(first->root, out.json, error)) {
    out.problem = "writing its JSON text failed: " + error;
    return out;
  }
  std::string second;
  if (!json::write_json(first->root, second, error) || second != out.json) {
    out.problem = "a second writing of its JSON text differs";
    return out;
  }
  // A document whose every value comes back must load again, and give the
  // same text.
  const bool non_finite = holds_non_finite(first->root);
  const bool exact = !non_finite && !yaml_changes(out.json);
  std::string again_error;
  auto again = models::load_document<Root>(out.json, again_error);
  if (!again) {
    if (exact) out.problem = "its JSON text does not load: " + again_error;
    return out;
  }
  std::string json_again;
  if (!json::write_json(again->root, json_again, error)) {
    out.problem = "writing the JSON text of its JSON text failed: " + error;
    return out;
  }
  if (json_again != out.json && (exact || !differs_only_where_allowed(out.json, json_again, non_finite)))
    out.problem = "its JSON text, read back, writes\n" + json_again;
  return out;
}

}  // namespace zavlek::testing
