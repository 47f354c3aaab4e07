#include "models/rir/license_classifications.h"

namespace zavlek::models::rir {

std::optional<ValidationError> LicenseClassifications::validate() const {
  OrderedSet<Text> names;
  names.reserve(categories.size());
  for (const LicenseCategory& c : categories) {
    if (!names.insert(c.name))
      return ValidationError::invalid_field(
          "categories", "duplicate license category name: " + std::string(c.name));
  }
  OrderedSet<Text> ids;
  ids.reserve(categorizations.size());
  for (const LicenseCategorization& c : categorizations) {
    if (!ids.insert(c.id))
      return ValidationError::invalid_field(
          "categorizations", "duplicate license categorization id: " + std::string(c.id));
  }
  for (const LicenseCategorization& c : categorizations) {
    for (Text name : c.categories) {
      if (!names.contains(name))
        return ValidationError::invalid_field("categorizations",
                                              "categorization '" + std::string(c.id) +
                                                  "' references unknown category '" +
                                                  std::string(name) + "'");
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
