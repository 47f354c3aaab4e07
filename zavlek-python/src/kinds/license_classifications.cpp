// The Python entry of license-classifications documents.
#include "models/rir/license_classifications.h"

#include "document.h"
#include "typed_document.h"

namespace zavlek::py {

std::unique_ptr<LoadedDocument> load_license_classifications(Source source, std::string& error) {
  return load_typed<models::rir::LicenseClassifications>(std::move(source), error);
}

}  // namespace zavlek::py

ZAVLEK_LICENSE_CLASSIFICATIONS_RECORDS(ZAVLEK_COMPILE_PYTHON_WRITER)
