// The header every tool run carries: when it started and ended, and the
// environment it ran in. It stands flattened in the run's own mapping, named
// first in the run's table (`Flattened<&R::header>{}`): the run keeps every
// key that is not its own, and the header takes its three keys from what was
// kept once the run's own fields are settled; it is written first.
#pragma once

#include <string_view>

#include "models/record.h"
#include "models/rir/environment.h"

namespace zavlek::models::rir {

struct BaseRun {
  Text start_time;
  Text end_time;
  Environment environment;

  static constexpr std::string_view kName = "BaseRun";
  // The other keys its run kept are dropped unseen.
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return Fields{
        Field<&BaseRun::start_time>{"start_time", Required},
        Field<&BaseRun::end_time>{"end_time", Required},
        Field<&BaseRun::environment>{"environment", Required},
    };
  }
};

}  // namespace zavlek::models::rir
