#include "models/rir/base_run.h"

namespace zavlek::models::rir {

bool BaseRun::deserialize(reading::EventReader& r, const CollectedEntries& entries, BaseRun& out) {
  constexpr std::size_t n = field_count<BaseRun>;
  std::uint64_t seen = 0;
  for (const auto& [key, value] : entries) {
    std::size_t index = detail::find_key<BaseRun>(key);
    if (index == n) continue;
    std::uint64_t bit = std::uint64_t{1} << index;
    if (seen & bit) return r.fail(detail::duplicate_field_message(key));
    seen |= bit;
    if (!detail::read_field_content_at(r, value, out, index, std::make_index_sequence<n>{})) return false;
  }
  return detail::check_missing<BaseRun>(r, seen);
}

}  // namespace zavlek::models::rir
