// The Python writers of the scanner run's records, compiled once
// (typed_document.h).
#include "models/rir/scanner_run.h"

#include "typed_document.h"

ZAVLEK_SCANNER_RUN_RECORDS(ZAVLEK_COMPILE_PYTHON_WRITER)
