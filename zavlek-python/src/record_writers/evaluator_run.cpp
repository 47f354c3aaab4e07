// The Python writers of the evaluator run's records, compiled once
// (typed_document.h).
#include "models/rir/evaluator_run.h"

#include "typed_document.h"

ZAVLEK_EVALUATOR_RUN_RECORDS(ZAVLEK_COMPILE_PYTHON_WRITER)
