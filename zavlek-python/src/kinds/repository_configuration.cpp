// The Python entry of repository-configuration documents.
#include "models/rir/repository_configuration.h"

#include "document.h"
#include "typed_document.h"

namespace zavlek::py {

std::unique_ptr<LoadedDocument> load_repository_configuration(Source source, std::string& error) {
  return load_typed<models::rir::RepositoryConfiguration>(std::move(source), error);
}

}  // namespace zavlek::py

ZAVLEK_REPOSITORY_CONFIGURATION_ROOT_RECORDS(ZAVLEK_COMPILE_PYTHON_WRITER)
