#include "models/rir/repository_configuration.h"

#include "models/document_impl.h"
ZAVLEK_INSTANTIATE_DOCUMENT(zavlek::models::rir::RepositoryConfiguration)
