// The scanner's file archive and the storages it may use.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/file_storage_configuration.h"
#include "models/rir/scan_storage_configuration.h"

namespace zavlek::models::rir {

struct FileArchiverConfiguration {
  bool enabled = true;
  std::optional<FileStorageConfiguration> file_storage;
  std::optional<PostgresStorageConfiguration> postgres_storage;

  static constexpr std::string_view kName = "FileArchiverConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&FileArchiverConfiguration::enabled>{"enabled", Defaulted},
        Field<&FileArchiverConfiguration::file_storage>{"file_storage", Optional},
        Field<&FileArchiverConfiguration::postgres_storage>{"postgres_storage", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
