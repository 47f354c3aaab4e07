// Stored files in an S3 bucket. Only held and written: nothing here reaches
// the bucket, and the keys are kept and written exactly as read.
#pragma once

#include <optional>

#include "models/record.h"

namespace zavlek::models::rir {

struct S3FileStorageConfiguration {
  std::optional<Text> access_key_id;
  std::optional<Text> aws_region;
  Text bucket_name;
  bool compression = false;
  std::optional<Text> custom_endpoint;
  bool path_style_access = false;
  std::optional<Text> secret_access_key;

  static constexpr std::string_view kName = "S3FileStorageConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  // Storage settings may hold credentials: messages quote none of their values.
  static constexpr bool kRedacted = true;
  static constexpr auto fields() {
    return Fields{
        Field<&S3FileStorageConfiguration::access_key_id>{"access_key_id", Optional},
        Field<&S3FileStorageConfiguration::aws_region>{"aws_region", Optional},
        Field<&S3FileStorageConfiguration::bucket_name>{"bucket_name", Required},
        Field<&S3FileStorageConfiguration::compression>{"compression", Defaulted},
        Field<&S3FileStorageConfiguration::custom_endpoint>{"custom_endpoint", Optional},
        Field<&S3FileStorageConfiguration::path_style_access>{"path_style_access", Defaulted},
        Field<&S3FileStorageConfiguration::secret_access_key>{"secret_access_key", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
