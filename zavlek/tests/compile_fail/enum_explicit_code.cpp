// expect: enumeration values are distinct upper-case names without explicit codes
#include "models/enumeration.h"

ZAVLEK_ENUMERATION(Bad, FIRST = 3, SECOND);

auto probe() { return zavlek::models::enum_name(Bad::SECOND); }
