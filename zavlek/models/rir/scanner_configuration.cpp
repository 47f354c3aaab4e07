// The reader and the JSON writers of the scanner configuration's records, compiled once
// (models/rir/documents.h).
#include "models/rir/scanner_configuration.h"

#include "json/json_writer.h"
#include "models/rir/documents.h"

ZAVLEK_SCANNER_CONFIGURATION_RECORDS(ZAVLEK_COMPILE_RIR_RECORD)
