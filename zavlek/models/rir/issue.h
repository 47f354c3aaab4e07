// A problem report raised by a tool.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/severity.h"

namespace zavlek::models::rir {

struct Issue {
  Text timestamp;
  Text source;
  Text message;
  Severity severity = Severity::HINT;
  std::optional<Text> affected_path;

  static constexpr std::string_view kName = "Issue";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&Issue::timestamp>{"timestamp", Required},
        Field<&Issue::source>{"source", Required},
        Field<&Issue::message>{"message", Required},
        Field<&Issue::severity>{"severity", Required},
        Field<&Issue::affected_path>{"affected_path", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
