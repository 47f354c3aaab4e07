// The reader and the JSON writers of the evaluator run's records, compiled once
// (models/rir/documents.h).
#include "models/rir/evaluator_run.h"

#include "json/json_writer.h"
#include "models/rir/documents.h"

ZAVLEK_EVALUATOR_RUN_RECORDS(ZAVLEK_COMPILE_RIR_RECORD)
