// A file-based storage: any of three backends, each stored and written as
// given. Nothing chooses among them or checks that one is there.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/http_file_storage_configuration.h"
#include "models/rir/local_file_storage_configuration.h"
#include "models/rir/s3_file_storage_configuration.h"

namespace zavlek::models::rir {

struct FileStorageConfiguration {
  std::optional<HttpFileStorageConfiguration> http_file_storage;
  std::optional<LocalFileStorageConfiguration> local_file_storage;
  std::optional<S3FileStorageConfiguration> s3_file_storage;

  static constexpr std::string_view kName = "FileStorageConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  // Storage settings may hold credentials: messages quote none of their values.
  static constexpr bool kRedacted = true;
  static constexpr auto fields() {
    return Fields{
        Field<&FileStorageConfiguration::http_file_storage>{"http_file_storage", Optional},
        Field<&FileStorageConfiguration::local_file_storage>{"local_file_storage", Optional},
        Field<&FileStorageConfiguration::s3_file_storage>{"s3_file_storage", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
