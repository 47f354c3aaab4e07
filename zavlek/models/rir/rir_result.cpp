#include "models/rir/rir_result.h"

#include "models/document_impl.h"
ZAVLEK_INSTANTIATE_DOCUMENT(zavlek::models::rir::RirResult)
