// The Python writers of the scanner configuration's records, compiled once
// (typed_document.h).
#include "models/rir/scanner_configuration.h"

#include "typed_document.h"

ZAVLEK_SCANNER_CONFIGURATION_RECORDS(ZAVLEK_COMPILE_PYTHON_WRITER)
