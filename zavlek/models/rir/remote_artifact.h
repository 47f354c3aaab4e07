// A downloadable file: its URL and, optionally, its checksum.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/hash.h"

namespace zavlek::models::rir {

struct RemoteArtifact {
  Text url;
  std::optional<Hash> hash;

  static constexpr std::string_view kName = "RemoteArtifact";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Skip;
  static constexpr auto fields() {
    return Fields{
        Field<&RemoteArtifact::url>{"url", Defaulted},
        Field<&RemoteArtifact::hash>{"hash", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
