// The header every tool run carries: when it started and ended, and the
// environment it ran in. It stands flattened in the run's own mapping: the
// run collects every key that is not its own, and the header takes its three
// keys from what was collected once the run's own fields are settled.
#pragma once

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

  // Takes, in text order, the entries whose key is one of the three names;
  // every other entry is left alone. Errors have no position of their own.
  static bool deserialize(reading::EventReader& r, const CollectedEntries& entries, BaseRun& out);
};

// What the four runs share: the header, read from the collected keys, and a
// writer that puts the header's entries first.
struct Run {
  BaseRun header;

  bool read_collected(reading::EventReader& r, const CollectedEntries& entries) {
    return BaseRun::deserialize(r, entries, header);
  }

  // A run is written as a map: the header's entries, then the run's own
  // fields in declaration order.
  template <class W, class R>
  static bool write_map(W& w, const R& v, std::string_view hint) {
    const auto& keys = record_keys<R>;
    if (!w.begin_map(hint, 3 + keys.size())) return false;
    if (!w.key("start_time") || !w.str(v.header.start_time)) return false;
    if (!w.key("end_time") || !w.str(v.header.end_time)) return false;
    if (!w.key("environment") ||
        !Codec<Environment>::write(w, v.header.environment, Codec<Environment>::hint))
      return false;
    constexpr auto table = R::fields();
    bool ok = true;
    std::size_t i = 0;
    std::apply(
        [&](const auto&... f) {
          ((ok = ok && w.key(keys[i++]) &&
                 std::decay_t<decltype(f)>::FieldCodec::write(w, v.*(std::decay_t<decltype(f)>::member),
                                                              std::decay_t<decltype(f)>::FieldCodec::hint)),
           ...);
        },
        table);
    return ok && w.end_map();
  }
};

}  // namespace zavlek::models::rir
