// A correction of one package's metadata. The package is named by the text
// of its identifier, which is kept as written and not parsed: a curation may
// address packages by patterns of its own.
#pragma once

#include "models/record.h"
#include "models/rir/package_curation_data.h"

namespace zavlek::models::rir {

struct PackageCuration {
  Text id;
  PackageCurationData curations;

  static constexpr std::string_view kName = "PackageCuration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&PackageCuration::id>{"id", Required},
        Field<&PackageCuration::curations>{"curations", Required},
    };
  }
};

}  // namespace zavlek::models::rir
