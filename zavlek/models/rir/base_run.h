// The header every tool run carries: when it started and ended, and the
// environment it ran in. It stands flattened in the run's own mapping: the
// run collects every key that is not its own, and the header takes its three
// keys from what was collected once the run's own fields are settled.
#pragma once

#include <array>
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
    return Fields{
        Field<&BaseRun::start_time>{"start_time", Required},
        Field<&BaseRun::end_time>{"end_time", Required},
        Field<&BaseRun::environment>{"environment", Required},
    };
  }
};

// The keys of a run as it is written: the header's, then its own.
template <class R>
inline constexpr auto run_keys = [] {
  std::array<std::string_view, field_count<BaseRun> + field_count<R>> keys{};
  std::size_t i = 0;
  for (std::string_view key : record_keys<BaseRun>) keys[i++] = key;
  for (std::string_view key : record_keys<R>) keys[i++] = key;
  return keys;
}();

// A run seen as one record of all its entries, for a writer that takes
// records whole (the Python writer builds them on first use).
template <class R>
inline const RecordInfo run_info{R::kName, run_keys<R>.data(), run_keys<R>.size()};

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
  // fields in declaration order. A writer that takes records whole takes a
  // run whole too, when it is named by its own name (as its holders name
  // it): its entries are then written as the fields of run_info<R>.
  template <class W, class R>
  static bool write_map(W& w, const R& v, std::string_view hint) {
    static_assert(check_record<R>());
    if constexpr (requires { w.defer(v); }) {
      if (hint == R::kName && w.defers(run_info<R>)) return w.defer(v);
    }
    return w.begin_map(hint, field_count<BaseRun> + field_count<R>) && write_record_entries(w, v.header) &&
           write_record_entries(w, v) && w.end_map();
  }

  // How a writer that takes records whole sees a run (models/record.h):
  // one record of its entries, written by write_fields.
  template <class R>
  static const RecordInfo& whole_info(const R*) {
    return run_info<R>;
  }

  // A run's entries as the fields of run_info<R>, in its order.
  template <class W, class R>
  static bool write_fields(W& w, const R& v) {
    const RecordInfo& info = run_info<R>;
    constexpr std::size_t kHeader = field_count<BaseRun>;
    auto write_part = [&]<class P>(const P& part, std::size_t first) {
      return for_each_field<P>([&](const auto& f, auto i) {
        using C = field_codec<decltype(f)>;
        return w.field(info, first + i) && C::write(w, member_of(f, part), C::hint);
      });
    };
    return w.begin_struct(info) && write_part(v.header, 0) && write_part(v, kHeader) && w.end_struct(info);
  }
};

}  // namespace zavlek::models::rir
