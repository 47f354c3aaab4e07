// Where the scanner's file lists are stored.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/file_storage_configuration.h"
#include "models/rir/scan_storage_configuration.h"

namespace zavlek::models::rir {

struct FileListStorageConfiguration {
  std::optional<FileStorageConfiguration> file_storage;
  std::optional<PostgresStorageConfiguration> postgres_storage;

  static constexpr std::string_view kName = "FileListStorageConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  // Storage settings may hold credentials: messages quote none of their values.
  static constexpr bool kRedacted = true;
  static constexpr auto fields() {
    return Fields{
        Field<&FileListStorageConfiguration::file_storage>{"file_storage", Optional},
        Field<&FileListStorageConfiguration::postgres_storage>{"postgres_storage", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
