// The Python entry of RIR result documents.
#include "models/rir/rir_result.h"

#include "document.h"
#include "typed_document.h"

namespace zavlek::py {

std::unique_ptr<LoadedDocument> load_rir_result(Source source, std::string& error) {
  return load_typed<models::rir::RirResult>(std::move(source), error);
}

}  // namespace zavlek::py

ZAVLEK_RIR_RESULT_ROOT_RECORDS(ZAVLEK_COMPILE_PYTHON_WRITER)
