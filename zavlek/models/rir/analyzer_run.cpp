// The reader and the JSON writers of the analyzer run's records, compiled once
// (models/rir/documents.h).
#include "models/rir/analyzer_run.h"

#include "json/json_writer.h"
#include "models/rir/documents.h"

ZAVLEK_ANALYZER_RUN_RECORDS(ZAVLEK_COMPILE_RIR_RECORD)
