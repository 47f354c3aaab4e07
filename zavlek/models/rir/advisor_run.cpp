// The reader and the JSON writers of the advisor run's records, compiled once
// (models/rir/documents.h).
#include "models/rir/advisor_run.h"

#include "json/json_writer.h"
#include "models/rir/documents.h"

ZAVLEK_ADVISOR_RUN_RECORDS(ZAVLEK_COMPILE_RIR_RECORD)
