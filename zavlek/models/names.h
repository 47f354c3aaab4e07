// The names a record's table repeats, read at compile time: a member's name
// from its member pointer and a type's from the type, both out of the text
// the compiler gives a template instance as __PRETTY_FUNCTION__. A record
// checks its keys and its kName against them (models/record.h), so that a
// typo in one of the two stops the build instead of changing what is read
// and written.
#pragma once

#include <cstddef>
#include <string_view>

namespace zavlek::models::detail {

// The one template argument in an instance's description, as g++ gives it
// ("... [with auto Member = &ns::R::name; std::string_view = ...]") and as
// clang does ("... [Member = &ns::R::name]").
consteval std::string_view template_argument(std::string_view pretty) {
  std::string_view s = pretty.substr(pretty.find('['));
  s = s.substr(s.find(" = ") + 3);
  return s.substr(0, s.find_first_of(";]"));
}

// The last part of a qualified name.
consteval std::string_view unqualified(std::string_view name) {
  const std::size_t colons = name.rfind("::");
  return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

// "name" for &ns::R::name.
template <auto Member>
consteval std::string_view member_name() {
  return unqualified(template_argument(__PRETTY_FUNCTION__));
}

// "R" for ns::R, and "One" for ns::One<int, ns::Codec<int>>.
template <class T>
consteval std::string_view type_name() {
  std::string_view name = template_argument(__PRETTY_FUNCTION__);
  if (name.ends_with('>')) {
    std::size_t depth = 0;
    std::size_t i = name.size();
    do {
      --i;
      if (name[i] == '>') ++depth;
      if (name[i] == '<') --depth;
    } while (depth > 0);
    name = name.substr(0, i);
  }
  return unqualified(name);
}

}  // namespace zavlek::models::detail
