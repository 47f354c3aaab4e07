// Stored files behind an HTTP server. Only held and written: nothing here
// sends a request. Header values may hold credentials; they are kept and
// written exactly as read.
#pragma once

#include "models/record.h"

namespace zavlek::models::rir {

struct HttpFileStorageConfiguration {
  Text url;
  Text query;
  OrderedMap<Text, Text> headers;

  static constexpr std::string_view kName = "HttpFileStorageConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  // Storage settings may hold credentials: messages quote none of their values.
  static constexpr bool kRedacted = true;
  static constexpr auto fields() {
    return Fields{
        Field<&HttpFileStorageConfiguration::url>{"url", Required},
        Field<&HttpFileStorageConfiguration::query>{"query", Defaulted},
        Field<&HttpFileStorageConfiguration::headers>{"headers", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
