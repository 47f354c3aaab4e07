// Loading a whole document (read exactly one YAML document into the root
// record, then validate it).
#pragma once

#include <cstddef>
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
// message a Python caller sees in its ValueError. Running out of memory
// throws std::bad_alloc.
template <class Root>
std::optional<Loaded<Root>> load_document(std::string_view text, std::string& error);

// A document kind's code is compiled once: its loader, and the reader and
// JSON writers (into a string and into a growing text) of every record it
// holds. A header lists each kind's records in groups
// (models/rir/documents.h) and declares this code `extern` with `prefix`
// extern; one unit per group defines it with `prefix` empty (the loader
// with the root's group), and every other unit calls it instead of
// compiling the record tree again.
#define ZAVLEK_DOCUMENT_CODE(prefix, Root)                                                                          \
  prefix template std::optional<zavlek::models::Loaded<Root>> zavlek::models::load_document<Root>(std::string_view, \
                                                                                                  std::string&)
#define ZAVLEK_RECORD_CODE(prefix, R)                                                                             \
  prefix template bool zavlek::models::read_record<R>(zavlek::reading::EventReader&, R&);                         \
  prefix template bool zavlek::models::write_record<zavlek::json::BasicJsonWriter<std::string>, R>(               \
      zavlek::json::BasicJsonWriter<std::string>&, const R&, std::string_view);                                   \
  prefix template bool zavlek::models::write_record<zavlek::json::BasicJsonWriter<zavlek::json::GrowingText>, R>( \
      zavlek::json::BasicJsonWriter<zavlek::json::GrowingText>&, const R&, std::string_view)

// A large document's records are a great many small blocks; once they are
// freed, the C library keeps them for reuse by this process and hands them
// back to the system only when they lie at the top of its heap. For an owner
// of a loaded document, declared before everything the document holds (so
// that it goes last): when the document was large, what is free by then is
// given back, and the process shrinks back to what it held before.
class GiveBackOnDrop {
 public:
  // Texts from this size on count as large. Giving back costs well under
  // one percent of loading such a text (about a millisecond for 10 MB).
  static constexpr std::size_t kLarge = std::size_t{1} << 20;

  explicit GiveBackOnDrop(std::size_t text_size) : large_(text_size >= kLarge) {}
  GiveBackOnDrop(const GiveBackOnDrop&) = delete;
  GiveBackOnDrop& operator=(const GiveBackOnDrop&) = delete;
  ~GiveBackOnDrop();

 private:
  bool large_;
};

}  // namespace zavlek::models
