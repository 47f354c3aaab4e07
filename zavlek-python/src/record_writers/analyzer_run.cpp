// The Python writers of the analyzer run's records, compiled once
// (typed_document.h).
#include "models/rir/analyzer_run.h"

#include "typed_document.h"

ZAVLEK_ANALYZER_RUN_RECORDS(ZAVLEK_COMPILE_PYTHON_WRITER)
