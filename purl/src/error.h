// Errors of the package-URL parser. They are plain values; message() gives
// the fixed text that the reader reports for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zavlek::purl {

// The components of a package URL, as named in error messages.
enum class PurlField : std::uint8_t { PackageType, Namespace, Name, Version, Subpath };

// "package type", "namespace", "name", "version" or "subpath".
std::string_view field_text(PurlField field) noexcept;

enum class ParseErrorKind : std::uint8_t {
  BadScheme,             // "URL scheme must be pkg"
  MissingRequiredField,  // "Missing required field {field}"
  InvalidPackageType,    // "Invalid package type"
  InvalidQualifier,      // "Invalid qualifier"
  InvalidEscape,         // "An escape sequence contains invalid characters"
};

// A syntax error found while splitting and decoding the text.
struct ParseError {
  ParseErrorKind kind = ParseErrorKind::BadScheme;
  PurlField field = PurlField::PackageType;  // meaningful for MissingRequiredField only

  static constexpr ParseError bad_scheme() noexcept { return {ParseErrorKind::BadScheme}; }
  static constexpr ParseError missing_required_field(PurlField f) noexcept {
    return {ParseErrorKind::MissingRequiredField, f};
  }
  static constexpr ParseError invalid_package_type() noexcept { return {ParseErrorKind::InvalidPackageType}; }
  static constexpr ParseError invalid_qualifier() noexcept { return {ParseErrorKind::InvalidQualifier}; }
  static constexpr ParseError invalid_escape() noexcept { return {ParseErrorKind::InvalidEscape}; }

  // Appends the message text to `out`.
  void append_message(std::string& out) const;
  std::string message() const;

  friend bool operator==(const ParseError& a, const ParseError& b) noexcept {
    return a.kind == b.kind && (a.kind != ParseErrorKind::MissingRequiredField || a.field == b.field);
  }
};

enum class PackageErrorKind : std::uint8_t {
  MissingField,     // "The {field} field must be present"
  Parse,            // the ParseError's text
  UnsupportedType,  // "Unsupported package type"
};

// Any failure of GenericPurl::from_str or GenericPurlBuilder::build.
struct PackageError {
  PackageErrorKind kind = PackageErrorKind::Parse;
  PurlField field = PurlField::PackageType;  // meaningful for MissingField only
  ParseError parse{};                        // meaningful for Parse only

  static constexpr PackageError missing_field(PurlField f) noexcept { return {PackageErrorKind::MissingField, f, {}}; }
  static constexpr PackageError unsupported_type() noexcept {
    return {PackageErrorKind::UnsupportedType, PurlField::PackageType, {}};
  }
  static constexpr PackageError from_parse(ParseError e) noexcept {
    return {PackageErrorKind::Parse, PurlField::PackageType, e};
  }
  // Implicit, so that a ParseError can be returned where a PackageError is expected.
  constexpr PackageError() noexcept = default;
  constexpr PackageError(PackageErrorKind k, PurlField f, ParseError p) noexcept : kind(k), field(f), parse(p) {}
  constexpr PackageError(ParseError e) noexcept  // NOLINT(google-explicit-constructor)
      : kind(PackageErrorKind::Parse), parse(e) {}

  void append_message(std::string& out) const;
  std::string message() const;

  friend bool operator==(const PackageError& a, const PackageError& b) noexcept {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
      case PackageErrorKind::MissingField:
        return a.field == b.field;
      case PackageErrorKind::Parse:
        return a.parse == b.parse;
      case PackageErrorKind::UnsupportedType:
        return true;
    }
    return true;
  }
};

}  // namespace zavlek::purl
