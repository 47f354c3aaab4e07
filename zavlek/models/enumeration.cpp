#include "models/enumeration.h"

namespace zavlek::models::detail {

bool match_enum(const reading::YamlValue& v, const std::string_view* names, std::size_t count,
                std::size_t& code, std::string& shown) {
  using K = reading::YamlValue::Kind;
  if (v.kind == K::Number) {
    if (v.number == reading::YamlValue::NumberKind::UInt && v.u >= 1 && v.u <= count) {
      code = static_cast<std::size_t>(v.u);
      return true;
    }
    reading::append_number_text(shown, v);
    return false;
  }
  if (v.kind == K::String) {
    for (std::size_t i = 0; i < count; ++i) {
      if (names[i] == v.str) {
        code = i + 1;
        return true;
      }
    }
    shown = v.str;
    return false;
  }
  reading::append_debug(shown, v);
  return false;
}

std::string invalid_enum_message(std::string_view enum_name, std::string_view shown) {
  std::string m = "invalid ";
  m += enum_name;
  m += " value: ";
  m += shown;
  return m;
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
