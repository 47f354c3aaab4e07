// A resolution of the issues whose message is the given text, with its
// reason. The comment is required: a resolution says why.
#pragma once

#include "models/record.h"
#include "models/rir/issue_resolution_reason.h"

namespace zavlek::models::rir {

struct IssueResolution {
  Text message;
  IssueResolutionReason reason = IssueResolutionReason::Unset;
  Text comment;

  static constexpr std::string_view kName = "IssueResolution";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&IssueResolution::message>{"message", Required},
        Field<&IssueResolution::reason>{"reason", Required},
        Field<&IssueResolution::comment>{"comment", Required},
    };
  }
};

}  // namespace zavlek::models::rir
