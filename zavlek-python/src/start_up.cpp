#include "start_up.h"

#include "handover.h"
#include "memory.h"
#include "plain.h"
#include "py.h"

namespace zavlek::py {

void take_from_interpreter() {
  static bool taken = false;
  if (taken) return;
  measure_collector();
  prepare_check_signals();
  utf8_decoder();
  prepare_plain();
  taken = true;
}

}  // namespace zavlek::py
