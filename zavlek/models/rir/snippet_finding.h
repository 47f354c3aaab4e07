// A place in the scanned code with the snippets matched against it.
#pragma once

#include "models/record.h"
#include "models/rir/snippet.h"
#include "models/rir/text_location.h"

namespace zavlek::models::rir {

struct SnippetFinding {
  TextLocation source_location;
  OrderedSet<Snippet> snippets;

  static constexpr std::string_view kName = "SnippetFinding";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&SnippetFinding::source_location>{"source_location", Required},
        Field<&SnippetFinding::snippets>{"snippets", Required},
    };
  }

  // One finding per place: a later finding at the same path and lines is
  // dropped with its snippets, not merged.
  const TextLocation& identity() const { return source_location; }
};

}  // namespace zavlek::models::rir
