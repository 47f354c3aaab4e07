#include "error.h"

namespace zavlek::purl {

std::string_view field_text(PurlField field) noexcept {
  switch (field) {
    case PurlField::PackageType:
      return "package type";
    case PurlField::Namespace:
      return "namespace";
    case PurlField::Name:
      return "name";
    case PurlField::Version:
      return "version";
    case PurlField::Subpath:
      return "subpath";
  }
  return "package type";
}

void ParseError::append_message(std::string& out) const {
  switch (kind) {
    case ParseErrorKind::BadScheme:
      out += "URL scheme must be pkg";
      return;
    case ParseErrorKind::MissingRequiredField:
      out += "Missing required field ";
      out += field_text(field);
      return;
    case ParseErrorKind::InvalidPackageType:
      out += "Invalid package type";
      return;
    case ParseErrorKind::InvalidQualifier:
      out += "Invalid qualifier";
      return;
    case ParseErrorKind::InvalidEscape:
      out += "An escape sequence contains invalid characters";
      return;
  }
}

std::string ParseError::message() const {
  std::string out;
  append_message(out);
  return out;
}

void PackageError::append_message(std::string& out) const {
  switch (kind) {
    case PackageErrorKind::MissingField:
      out += "The ";
      out += field_text(field);
      out += " field must be present";
      return;
    case PackageErrorKind::Parse:
      parse.append_message(out);
      return;
    case PackageErrorKind::UnsupportedType:
      out += "Unsupported package type";
      return;
  }
}

std::string PackageError::message() const {
  std::string out;
  append_message(out);
  return out;
}

}  // namespace zavlek::purl
