// A defect reported for a package, with its tracking data as the tracker
// gave it: times, versions and severities stay text.
#pragma once

#include <optional>

#include "models/record.h"

namespace zavlek::models::rir {

struct Defect {
  Text id;
  Text url;
  std::optional<Text> title;
  std::optional<Text> state;
  std::optional<Text> severity;
  std::optional<Text> description;
  std::optional<Text> creation_time;
  std::optional<Text> modification_time;
  std::optional<Text> closing_time;
  std::optional<Text> fix_release_version;
  std::optional<Text> fix_release_url;
  OrderedMap<Text, Text> labels;

  static constexpr std::string_view kName = "Defect";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&Defect::id>{"id", Required},
        Field<&Defect::url>{"url", Required},
        Field<&Defect::title>{"title", Optional},
        Field<&Defect::state>{"state", Optional},
        Field<&Defect::severity>{"severity", Optional},
        Field<&Defect::description>{"description", Optional},
        Field<&Defect::creation_time>{"creation_time", Optional},
        Field<&Defect::modification_time>{"modification_time", Optional},
        Field<&Defect::closing_time>{"closing_time", Optional},
        Field<&Defect::fix_release_version>{"fix_release_version", Optional},
        Field<&Defect::fix_release_url>{"fix_release_url", Optional},
        Field<&Defect::labels>{"labels", Defaulted},
    };
  }
};

}  // namespace zavlek::models::rir
