// Reading a text as exactly one YAML document.
#pragma once

#include <string_view>

#include "reading/event_reader.h"
#include "reading/read_error.h"
#include "reading/text_arena.h"
#include "reading/yaml_document.h"

namespace zavlek::reading {

// Reads the one document of `text` with `read_root` (a reader of one node).
// Errors come in reading order: the root reader's own first, then the
// document's pending syntax or anchor error, then a second document.
// Texts of the result borrow from `text` and `arena`. A failed allocation,
// libyaml's own included, throws std::bad_alloc.
template <class Root, class ReadRoot>
bool read_document(std::string_view text, TextArena& arena, Root& out, ReadError& error, ReadRoot&& read_root) {
  Loader loader(text, arena);
  YamlDocument doc;
  loader.load_first(doc);
  EventReader r(doc);
  if (!read_root(r, out)) {
    error = r.error();
    return false;
  }
  // What follows the root node up to the document's end: nothing, or an error.
  doc.load_all();
  if (doc.pending_error) {
    error = *doc.pending_error;
    return false;
  }
  if (loader.has_another_document()) {
    error = ReadError::more_than_one_document();
    return false;
  }
  return true;
}

}  // namespace zavlek::reading
