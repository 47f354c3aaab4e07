// The Python writers of the advisor run's records, compiled once
// (typed_document.h).
#include "models/rir/advisor_run.h"

#include "typed_document.h"

ZAVLEK_ADVISOR_RUN_RECORDS(ZAVLEK_COMPILE_PYTHON_WRITER)
