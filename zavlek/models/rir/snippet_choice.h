// One decision about the snippet findings at a source location: which
// package (by its package URL text, never parsed) the snippet comes from, or
// that none does, and why.
#pragma once

#include <optional>

#include "models/record.h"
#include "models/rir/snippet_choice_reason.h"
#include "models/rir/text_location.h"

namespace zavlek::models::rir {

// Where the snippet was found.
struct SnippetChoiceGiven {
  TextLocation source_location;

  static constexpr std::string_view kName = "SnippetChoiceGiven";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{Field<&SnippetChoiceGiven::source_location>{"source_location", Required}};
  }
};

// What was decided.
struct SnippetChoiceCriteria {
  std::optional<Text> purl;
  SnippetChoiceReason reason = SnippetChoiceReason::Unset;
  std::optional<Text> comment;

  static constexpr std::string_view kName = "SnippetChoiceCriteria";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&SnippetChoiceCriteria::purl>{"purl", Optional},
        Field<&SnippetChoiceCriteria::reason>{"reason", Required},
        Field<&SnippetChoiceCriteria::comment>{"comment", Optional},
    };
  }
};

struct SnippetChoice {
  SnippetChoiceGiven given;
  SnippetChoiceCriteria choice;

  static constexpr std::string_view kName = "SnippetChoice";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&SnippetChoice::given>{"given", Required},
        Field<&SnippetChoice::choice>{"choice", Required},
    };
  }
};

}  // namespace zavlek::models::rir
