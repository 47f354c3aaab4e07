// The snippet choices made for one source provenance.
#pragma once

#include <vector>

#include "models/record.h"
#include "models/rir/snippet_choice.h"
#include "models/rir/snippet_provenance.h"

namespace zavlek::models::rir {

struct SnippetChoices {
  SnippetProvenance provenance;
  // Required, unlike the other lists of a configuration: an entry without
  // the key is refused, while an empty value is an empty list.
  std::vector<SnippetChoice> choices;

  static constexpr std::string_view kName = "SnippetChoices";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&SnippetChoices::provenance>{"provenance", Required},
        Field<&SnippetChoices::choices>{"choices", Required},
    };
  }
};

}  // namespace zavlek::models::rir
