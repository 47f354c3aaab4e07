#include "start_up.h"

#include "interpreted.h"
#include "memory.h"

namespace zavlek::py {

void take_from_interpreter() {
  static bool taken = false;
  if (taken) return;
  measure_collector();
  run_interpreted_code();
  taken = true;
}

}  // namespace zavlek::py
