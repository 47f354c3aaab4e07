#include "models/rir/repository_configuration.h"

#include "json/json_writer.h"
#include "models/document_impl.h"
#include "models/rir/documents.h"

ZAVLEK_REPOSITORY_CONFIGURATION_ROOT_RECORDS(ZAVLEK_COMPILE_RIR_RECORD)
ZAVLEK_DOCUMENT_CODE(, zavlek::models::rir::RepositoryConfiguration);
