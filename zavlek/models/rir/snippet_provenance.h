// The source provenance that snippet choices belong to, named by its URL
// (kept as text, never opened).
#pragma once

#include "models/record.h"

namespace zavlek::models::rir {

struct SnippetProvenance {
  Text url;

  static constexpr std::string_view kName = "SnippetProvenance";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return Fields{Field<&SnippetProvenance::url>{"url", Required}}; }
};

}  // namespace zavlek::models::rir
