#include "models/rir/license_classifications.h"

#include "reading/quoted.h"

namespace zavlek::models::rir {

namespace {

// A name or id from the document, quoted into a message.
std::string quoted(Text text) {
  std::string out;
  reading::append_quoted(out, [&](reading::QuoteWriter& q) { q.text(text); });
  return out;
}

}  // namespace

std::optional<ValidationError> LicenseClassifications::validate() const {
  OrderedSet<Text> names;
  names.reserve(categories.size());
  for (const LicenseCategory& c : categories) {
    if (!names.insert(c.name))
      return ValidationError::invalid_field("categories", "duplicate license category name: " + quoted(c.name));
  }
  OrderedSet<Text> ids;
  ids.reserve(categorizations.size());
  for (const LicenseCategorization& c : categorizations) {
    if (!ids.insert(c.id))
      return ValidationError::invalid_field("categorizations", "duplicate license categorization id: " + quoted(c.id));
  }
  for (const LicenseCategorization& c : categorizations) {
    for (Text name : c.categories) {
      if (!names.contains(name))
        return ValidationError::invalid_field(
            "categorizations",
            "categorization '" + quoted(c.id) + "' references unknown category '" + quoted(name) + "'");
    }
  }
  return std::nullopt;
}

}  // namespace zavlek::models::rir

#include "json/json_writer.h"
#include "models/document_impl.h"
#include "models/rir/documents.h"

ZAVLEK_LICENSE_CLASSIFICATIONS_RECORDS(ZAVLEK_COMPILE_RIR_RECORD)
ZAVLEK_DOCUMENT_CODE(, zavlek::models::rir::LicenseClassifications);
