// Stored files in a directory of the local file system. Only held and
// written: nothing here touches the directory.
#pragma once

#include "models/record.h"

namespace zavlek::models::rir {

struct LocalFileStorageConfiguration {
  Text directory;
  bool compression = true;

  static constexpr std::string_view kName = "LocalFileStorageConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  // Storage settings may hold credentials: messages quote none of their values.
  static constexpr bool kRedacted = true;
  static constexpr auto fields() {
    return Fields{
        Field<&LocalFileStorageConfiguration::directory>{"directory", Required},
        Field<&LocalFileStorageConfiguration::compression>{"compression", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
