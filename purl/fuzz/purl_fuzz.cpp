// libFuzzer target: any input either fails with one of the parser's messages,
// or parses to a value whose canonical text parses back to an equal value
// with the same text.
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
      "URL scheme must be pkg",
      "Missing required field package type",
      "Missing required field name",
      "Invalid package type",
      "Invalid qualifier",
      "An escape sequence contains invalid characters",
      "Unsupported package type",
      "The namespace field must be present",
  };
  for (std::string_view k : known) {
    if (m == k) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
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
