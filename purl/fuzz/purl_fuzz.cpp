// libFuzzer target: any input either fails with one of the parser's messages,
// or parses to a value whose canonical text parses back to an equal value
// with the same text. The input is also read as a qualifier text by
// decode_qualifiers and by a plain piece-by-piece use of Qualifiers::entry,
// which must agree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "purl.h"

namespace {

using namespace zavlek::purl;

[[noreturn]] void fail(const char* what, std::string_view input, std::string_view detail) {
  std::fprintf(stderr, "%s\ninput:  %.*s\ndetail: %.*s\n", what, static_cast<int>(input.size()), input.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

bool is_known_message(std::string_view m) {
  constexpr std::string_view known[] = {
      "URL scheme must be pkg",      "Missing required field package type",
      "Missing required field name", "Invalid package type",
      "Invalid qualifier",           "An escape sequence contains invalid characters",
      "Unsupported package type",    "The namespace field must be present",
  };
  for (std::string_view k : known) {
    if (m == k) return true;
  }
  return false;
}

// Qualifiers read one piece at a time, in order, through the entry interface.
std::optional<ParseError> decode_qualifiers_by_entry(std::string_view text, Qualifiers& qualifiers) {
  qualifiers.clear();
  std::size_t pos = 0;
  while (true) {
    std::size_t end = text.find('&', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(pos, end - pos);
    const std::size_t eq = piece.find('=');
    if (eq == std::string_view::npos) return ParseError::invalid_qualifier();
    QualifierEntry entry = qualifiers.entry(piece.substr(0, eq));
    if (auto* error = std::get_if<ParseError>(&entry)) return *error;
    if (std::holds_alternative<OccupiedEntry>(entry)) return ParseError::invalid_qualifier();
    std::string value;
    if (auto error = decode(piece.substr(eq + 1), value)) return error;
    if (!value.empty()) std::get<VacantEntry>(entry).insert(std::move(value));
    if (end == text.size()) return std::nullopt;
    pos = end + 1;
  }
}

void check_qualifiers(std::string_view input) {
  Qualifiers fast;
  Qualifiers reference;
  const std::optional<ParseError> a = decode_qualifiers(input, fast);
  const std::optional<ParseError> b = decode_qualifiers_by_entry(input, reference);
  if (a != b) fail("decode_qualifiers disagrees on the error", input, a ? a->message() : "no error");
  if (!a && !(fast == reference)) fail("decode_qualifiers disagrees on the qualifiers", input, "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check_qualifiers(input);
  PurlResult first = GenericPurl::from_str(input);
  if (const auto* error = std::get_if<PackageError>(&first)) {
    const std::string message = error->message();
    if (!is_known_message(message)) fail("unexpected error message", input, message);
    return 0;
  }
  const GenericPurl& purl = std::get<GenericPurl>(first);
  if (purl.name().empty()) fail("built with an empty name", input, "");
  const std::string text = to_string(purl);

  PurlResult second = GenericPurl::from_str(text);
  if (const auto* error = std::get_if<PackageError>(&second)) {
    fail("canonical text does not parse", input, text + " -> " + error->message());
  }
  const GenericPurl& again = std::get<GenericPurl>(second);
  const std::string text_again = to_string(again);
  if (text_again != text) fail("canonical text changes when parsed again", input, text + " -> " + text_again);
  if (!(again == purl)) fail("canonical text parses to a different value", input, text);
  return 0;
}
