// The reader and the JSON writers of the records of a repository configuration
// apart from its root's group, compiled once (models/rir/documents.h).
#include "json/json_writer.h"
#include "models/rir/curations.h"
#include "models/rir/documents.h"
#include "models/rir/excludes.h"
#include "models/rir/includes.h"
#include "models/rir/license_choices.h"
#include "models/rir/package_configuration.h"
#include "models/rir/repository_analyzer_configuration.h"
#include "models/rir/resolutions.h"

ZAVLEK_REPOSITORY_CONFIGURATION_PART_RECORDS(ZAVLEK_COMPILE_RIR_RECORD)
