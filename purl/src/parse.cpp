#include "parse.h"

#include "builder.h"
#include "percent.h"
#include "qualifiers.h"

namespace zavlek::purl {

// pkg:type/namespace/name@version?qualifiers#subpath
//
// The text is taken apart from the outside in, each step on what the previous
// one left: scheme, subpath (after the last '#'), qualifiers (after the last
// '?'), type (before the first '/'), version (after the last '@'), namespace
// (before the last '/') and name. The first failing step decides the error.
namespace {

std::optional<PackageError> parse_parts(std::string_view text, PackageType& type_out, PurlParts& parts) {
  constexpr auto npos = std::string_view::npos;

  if (text.size() < 4 || text.substr(0, 4) != "pkg:") return ParseError::bad_scheme();
  std::string_view rest = text.substr(4);
  // Any number of '/' may follow the scheme ("pkg:///npm/foo").
  const std::size_t type_start = rest.find_first_not_of('/');
  rest = type_start == npos ? std::string_view{} : rest.substr(type_start);

  if (const std::size_t hash = rest.rfind('#'); hash != npos) {
    if (auto error = decode_subpath(rest.substr(hash + 1), parts.subpath)) return *error;
    rest = rest.substr(0, hash);
  }
  if (const std::size_t question = rest.rfind('?'); question != npos) {
    if (auto error = decode_qualifiers(rest.substr(question + 1), parts.qualifiers)) return *error;
    rest = rest.substr(0, question);
  }
  if (rest.empty()) return ParseError::missing_required_field(PurlField::PackageType);
  const std::size_t slash = rest.find('/');
  if (slash == npos) return ParseError::missing_required_field(PurlField::Name);

  // The type is never percent-decoded: "n%70m" is not a valid type.
  const std::string_view type_text = rest.substr(0, slash);
  if (!is_valid_package_type(type_text)) return ParseError::invalid_package_type();
  const std::optional<PackageType> type = PackageType::from_str(type_text);
  if (!type) return PackageError::unsupported_type();
  rest = rest.substr(slash + 1);

  if (const std::size_t at = rest.rfind('@'); at != npos) {
    if (auto error = decode(rest.substr(at + 1), parts.version)) return *error;
    rest = rest.substr(0, at);
  }
  std::string_view name = rest;
  if (const std::size_t last_slash = rest.rfind('/'); last_slash != npos) {
    if (auto error = decode_namespace(rest.substr(0, last_slash), parts.namespace_)) return *error;
    name = rest.substr(last_slash + 1);
  }
  if (auto error = decode(name, parts.name)) return *error;

  type_out = *type;
  return GenericPurlBuilder::finish_parts(*type, parts);
}

}  // namespace

PurlResult GenericPurl::from_str(std::string_view text) {
  // Parsed in place inside the result, so the parts are never moved.
  PurlResult result(std::in_place_type<GenericPurl>);
  GenericPurl& purl = *std::get_if<GenericPurl>(&result);
  if (auto error = parse_parts(text, purl.type_, purl.parts_)) result.emplace<PackageError>(*error);
  return result;
}

bool parse(std::string_view text, GenericPurl& out, std::string& error_message) {
  PurlResult result = GenericPurl::from_str(text);
  if (auto* error = std::get_if<PackageError>(&result)) {
    error_message.clear();
    error->append_message(error_message);
    return false;
  }
  out = std::move(std::get<GenericPurl>(result));
  return true;
}

}  // namespace zavlek::purl
