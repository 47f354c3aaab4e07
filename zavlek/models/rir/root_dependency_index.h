// Where a scope of a dependency graph starts: the index of a root node and
// its fragment.
#pragma once

#include <cstdint>

#include "models/record.h"

namespace zavlek::models::rir {

struct RootDependencyIndex {
  std::int64_t root = 0;
  std::int64_t fragment = 0;

  static constexpr std::string_view kName = "RootDependencyIndex";
  // Writers of this record have added keys over time; readers pass over
  // what they do not know.
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return Fields{
        Field<&RootDependencyIndex::root>{"root", Required},
        Field<&RootDependencyIndex::fragment>{"fragment", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
