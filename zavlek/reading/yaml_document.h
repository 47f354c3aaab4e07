// The loaded form of one YAML document: a compact list of libyaml's events
// in text order, with aliases resolved to the event they refer to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "reading/read_error.h"
#include "reading/scalar.h"
#include "reading/text_arena.h"

namespace zavlek::reading {

enum class EventKind : std::uint8_t {
  Scalar,
  SequenceStart,
  SequenceEnd,
  MappingStart,
  MappingEnd,
  Alias,
  // Stands alone for a document that has no node at all.
  Empty,
};

// 24 bytes per event. Scalar text lives in the input when it equals a span of
// it, otherwise in the document's arena. Tag texts, needed only for local
// tags, are kept beside the list (YamlDocument::tag_text).
struct Event {
  const char* text = nullptr;  // Scalar: its text
  union {
    std::uint32_t length = 0;  // Scalar: text length
    // Alias: the index of the anchored event. SequenceStart / MappingStart:
    // the index of the matching end event, or kNoEnd when loading stopped
    // before it.
    std::uint32_t link;
  };
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  EventKind kind = EventKind::Empty;
  ScalarStyle style = ScalarStyle::Plain;
  TagKind tag_kind = TagKind::None;

  static constexpr std::uint32_t kNoEnd = 0xFFFFFFFFu;

  std::string_view scalar() const { return {text, length}; }
  // A value left empty (after a key's colon, or the whole document): read
  // as an empty collection or record by the typed readers.
  bool is_empty_value() const {
    return kind == EventKind::Empty || (kind == EventKind::Scalar && style == ScalarStyle::Plain && length == 0);
  }
};
static_assert(sizeof(Event) == 24);

// Event storage in fixed chunks: no reallocation of what is stored, so the
// peak memory stays near the final size.
class EventList {
 public:
  static constexpr std::size_t kShift = 16;
  static constexpr std::size_t kChunk = std::size_t{1} << kShift;

  EventList() = default;
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;
  ~EventList();

  std::size_t size() const { return size_; }
  const Event& operator[](std::size_t i) const { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  Event& operator[](std::size_t i) { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  Event& push() {
    if ((size_ & (kChunk - 1)) == 0) add_chunk();
    return chunks_.back()[size_++ & (kChunk - 1)];
  }
  std::size_t bytes_reserved() const { return reserved_; }

 private:
  void add_chunk();

  std::vector<Event*> chunks_;
  std::size_t size_ = 0;
  std::size_t reserved_ = 0;
};

struct YamlDocument {
  EventList events;
  // The tag of every tagged event, by event index in text order; a tag's
  // text without changes (core tags in their full "tag:yaml.org,2002:" form).
  std::vector<std::pair<std::uint32_t, std::string_view>> tags;

  // The tag text of the event at `index` (empty when it has none).
  std::string_view tag_text(std::size_t index) const;
  // Where loading stopped on a syntax error or an unknown anchor.
  std::optional<ReadError> pending_error;
  // Storage for texts that readers make (number texts of coerced values);
  // it outlives the document, like the texts borrowed from the input.
  TextArena* arena = nullptr;

  TextMark mark(const Event& e) const;
  TextMark mark(std::size_t i) const { return mark(events[i]); }
};

// Drives libyaml over one text (taken by length, UTF-8) and loads documents.
class Loader {
 public:
  Loader(std::string_view input, TextArena& arena);
  ~Loader();
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // Loads the first document of the text. A text with no document at all
  // gives a document of one Empty event, marked at the end of the text.
  void load_first(YamlDocument& doc);
  // After the first document: does the text hold another one? Any event but
  // the end of the stream, or any error on the way, means it does.
  bool has_another_document();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zavlek::reading
