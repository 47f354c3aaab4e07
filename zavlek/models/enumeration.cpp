#include "models/enumeration.h"

#include "reading/quoted.h"

namespace zavlek::models::detail {

std::size_t match_enum(reading::EventReader& r, std::string_view enum_name, const reading::YamlValue& v,
                       const std::string_view* names, std::size_t count) {
  using K = reading::YamlValue::Kind;
  if (v.kind == K::Number && v.number == reading::YamlValue::NumberKind::UInt && v.u >= 1 && v.u <= count)
    return static_cast<std::size_t>(v.u);
  if (v.kind == K::String) {
    for (std::size_t i = 0; i < count; ++i)
      if (names[i] == v.str) return i + 1;
  }
  // A number shows its number text, a string itself without quotes, any
  // other value its debug form. A null holds nothing to hide or cut.
  std::string m = "invalid ";
  m += enum_name;
  m += " value: ";
  if (v.kind == K::Null) {
    m += "Null";
    r.fail(std::move(m));
    return 0;
  }
  reading::append_quoted(r, m, [&](reading::QuoteWriter& q) {
    if (v.kind == K::Number) {
      std::string text;
      reading::append_number_text(text, v);
      q.text(text);
    } else if (v.kind == K::String) {
      q.text(v.str);
    } else {
      reading::append_debug(q, v);
    }
  });
  r.fail(std::move(m));
  return 0;
}

std::string unset_enum_message(std::string_view enum_name, std::size_t code) {
  std::string m = "no ";
  m += enum_name;
  m += " value set (code ";
  m += std::to_string(code);
  m += ')';
  return m;
}

}  // namespace zavlek::models::detail
