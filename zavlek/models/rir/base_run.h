// The header every tool run carries: when it started and ended, and the
// environment it ran in. It stands flattened in the run's own mapping: the
// run collects every key that is not its own, and the header takes its three
// keys from what was collected once the run's own fields are settled.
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
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return std::tuple{
        Field<&BaseRun::start_time>{"start_time", Required},
        Field<&BaseRun::end_time>{"end_time", Required},
        Field<&BaseRun::environment>{"environment", Required},
    };
  }
};

// What the four runs share: the header, read from the collected keys, and a
// writer that puts the header's entries first. A run derives from it and
// declares `kUnknownKeys = UnknownKeyPolicy::Collect` over its own fields.
struct Run {
  BaseRun header;

  // Takes, in text order, the entries whose key is one of the header's;
  // every other entry is left alone. Errors have no position of their own.
  bool read_collected(reading::EventReader& r, const CollectedEntries& entries) {
    return read_record_entries(r, entries, header, UnknownKeyPolicy::Skip);
  }

  // A run is written as a map: the header's entries, then the run's own
  // fields in declaration order.
  template <class W, class R>
  static bool write_map(W& w, const R& v, std::string_view hint) {
    static_assert(check_record<R>());
    return w.begin_map(hint, field_count<BaseRun> + field_count<R>) && write_record_entries(w, v.header) &&
           write_record_entries(w, v) && w.end_map();
  }
};

}  // namespace zavlek::models::rir
