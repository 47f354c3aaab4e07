#include "package_type.h"

#include <string>

#include "base/utf8.h"
#include "generic_purl.h"
#include "lowercase.h"

namespace zavlek::purl {
namespace {

constexpr bool is_ascii_alpha(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr char ascii_lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool equals_ignore_ascii_case(std::string_view a, std::string_view lower) noexcept {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != lower[i]) return false;
  }
  return true;
}

constexpr bool is_pypi_separator(char c) noexcept { return c == '-' || c == '.' || c == '_'; }

// A Python distribution name compares equal across runs of '-', '.' and '_'
// and across case, so the name is rewritten into that one form: every run of
// separators becomes a single '-' and every other character is lower-cased.
void normalise_pypi_name(std::string& name) {
  if (name.find_first_of("-._") == std::string::npos) {
    lowercase_in_place(name);
    return;
  }
  std::string out;
  out.reserve(name.size());
  const std::string_view text = name;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (is_pypi_separator(c)) {
      out.push_back('-');
      while (i < text.size() && is_pypi_separator(text[i])) ++i;
      continue;
    }
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(ascii_lower(c));
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t len = base::utf8::decode(text, i, cp);
    if (len == 0) {  // cannot happen for decoded input; keep the byte
      out.push_back(c);
      ++i;
      continue;
    }
    append_lowercase(cp, out);
    i += len;
  }
  name = std::move(out);
}

}  // namespace

std::optional<PackageType> PackageType::from_str(std::string_view text) noexcept {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (equals_ignore_ascii_case(text, kNames[i])) return PackageType(static_cast<Value>(i));
  }
  return std::nullopt;
}

std::optional<PackageError> PackageType::finish(PurlParts& parts) const {
  switch (value_) {
    case Cargo:
    case Gem:
    case Golang:
    case Npm:
      return std::nullopt;
    case Maven:
      if (parts.namespace_.empty()) return PackageError::missing_field(PurlField::Namespace);
      return std::nullopt;
    case Nuget:
      lowercase_in_place(parts.name);
      return std::nullopt;
    case Pypi:
      normalise_pypi_name(parts.name);
      return std::nullopt;
  }
  return std::nullopt;
}

bool is_valid_package_type(std::string_view text) noexcept {
  if (text.empty() || !is_ascii_alpha(text[0])) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (!(is_ascii_alpha(c) || is_ascii_digit(c) || c == '.' || c == '+' || c == '-')) return false;
  }
  return true;
}

}  // namespace zavlek::purl
