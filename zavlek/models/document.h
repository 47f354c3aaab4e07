// Loading a whole document (read exactly one YAML document into the root
// record, then validate it).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reading/text_arena.h"

namespace zavlek::models {

// A loaded record tree together with the storage it borrows texts from.
// Texts of the tree point either into the input text (which the caller keeps
// alive, unchanged, for as long as the tree) or into `arena`.
template <class Root>
struct Loaded {
  std::unique_ptr<reading::TextArena> arena;
  Root root;
};

// Reads and validates. On failure returns nothing and sets `error` to the
// message a Python caller sees in its ValueError.
template <class Root>
std::optional<Loaded<Root>> load_document(std::string_view text, std::string& error);

}  // namespace zavlek::models
