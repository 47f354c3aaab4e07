// The loaded form of one YAML document: a compact list of libyaml's events
// in text order, with aliases resolved to the event they refer to. Events
// are loaded as the readers ask for them, and those no reader can come back
// to are given back on the way, so a document's events never all take
// memory at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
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

#ifndef ZAVLEK_EVENT_LONG_TEXT
#define ZAVLEK_EVENT_LONG_TEXT 0xFFFFFFFFu
#endif

// 24 bytes per event. Scalar text lives in the input when it equals a span of
// it, otherwise in the document's arena. Tag texts, needed only for local
// tags, are kept beside the list (YamlDocument::tag_text).
//
// Lengths and positions take 32 bits, as all but those of the largest texts
// do: a scalar of kLongText bytes or more keeps its text whole through the
// document (long_text), and a line or a column keeps four bits more in
// `high`, so that a text of lines or a line of up to 64 Gi characters
// shows its positions right.
struct Event {
  // Sanitizer builds take scalars from a few bytes on for long ones, so
  // that every test reads its texts that way too.
  static constexpr std::uint32_t kLongText = ZAVLEK_EVENT_LONG_TEXT;
  static constexpr unsigned kPositionBits = 36;

  union {
    const char* text = nullptr;         // Scalar shorter than kLongText: its text
    const std::string_view* long_text;  // longer Scalar: its text, kept by the document
    std::size_t link;                   // Alias: the index of the anchored event
  };
  std::uint32_t length = 0;  // Scalar: its text's length, or kLongText for a longer one
  std::uint32_t line = 0;    // the start mark's line and column: their low 32 bits
  std::uint32_t column = 0;
  EventKind kind = EventKind::Empty;
  ScalarStyle style = ScalarStyle::Plain;
  TagKind tag_kind = TagKind::None;
  std::uint8_t high = 0;  // the line's bits 32 to 35 (upper half), the column's (lower half)

  std::string_view scalar() const { return length != kLongText ? std::string_view{text, length} : *long_text; }
  // A value left empty (after a key's colon, or the whole document): read
  // as an empty collection or record by the typed readers.
  bool is_empty_value() const {
    return kind == EventKind::Empty || (kind == EventKind::Scalar && style == ScalarStyle::Plain && length == 0);
  }
  // Keeps a start mark's line and column (counted from 0); false when one
  // of them needs more than kPositionBits.
  bool set_position(std::uint64_t l, std::uint64_t c) {
    if (((l | c) >> kPositionBits) != 0) return false;
    line = static_cast<std::uint32_t>(l);
    column = static_cast<std::uint32_t>(c);
    high = static_cast<std::uint8_t>((l >> 32) << 4 | (c >> 32));
    return true;
  }
};
static_assert(sizeof(Event) == 24);

#ifndef ZAVLEK_EVENT_CHUNK_SHIFT
#define ZAVLEK_EVENT_CHUNK_SHIFT 12
#endif
#ifndef ZAVLEK_EVENT_SPARE_CHUNKS
#define ZAVLEK_EVENT_SPARE_CHUNKS 4
#endif

// Event storage in fixed chunks: what is stored never moves, and a chunk
// that no reader needs any more is given back (and reused for the next
// events) while the rest stays in place.
class EventList {
 public:
  // Sanitizer builds use tiny chunks, so that every test gives chunks back
  // and a reader that keeps an event past its release shows at once.
  static constexpr std::size_t kShift = ZAVLEK_EVENT_CHUNK_SHIFT;
  static constexpr std::size_t kChunk = std::size_t{1} << kShift;
  // Given back chunks kept for the next ones: a reader that keeps pace with
  // loading needs about one new chunk for each one it gives back.
  static constexpr std::size_t kSpares = ZAVLEK_EVENT_SPARE_CHUNKS;

  EventList() = default;
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;
  ~EventList();

  static std::size_t chunk_of(std::size_t i) { return i >> kShift; }

  // Events loaded so far, given back ones included.
  std::size_t size() const { return size_; }
  const Event& operator[](std::size_t i) const { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  Event& operator[](std::size_t i) { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  Event& push() {
    if ((size_ & (kChunk - 1)) == 0) add_chunk();
    return chunks_.back()[size_++ & (kChunk - 1)];
  }

  // Gives back chunk `c` (not the one being filled); its events are gone.
  void release(std::size_t c);
  bool held(std::size_t c) const { return c < chunks_.size() && chunks_[c] != nullptr; }
  // The index of a held event, found by its address.
  std::size_t index_of(const Event* e) const;

  // Bytes of event storage held now, and at most so far.
  std::size_t bytes_reserved() const { return held_ * kChunk * sizeof(Event); }
  std::size_t peak_bytes() const { return peak_ * kChunk * sizeof(Event); }

 private:
  void add_chunk();

  std::vector<Event*> chunks_;  // given back ones are null
  std::vector<Event*> spare_;   // given back, kept for the next chunks
  std::size_t size_ = 0;
  std::size_t held_ = 0;
  std::size_t peak_ = 0;
};

class Loader;

struct YamlDocument {
  YamlDocument() = default;
  YamlDocument(const YamlDocument&) = delete;
  YamlDocument& operator=(const YamlDocument&) = delete;

  EventList events;
  // The tag of every tagged event, by event index in text order; a tag's
  // text without changes (core tags in their full "tag:yaml.org,2002:" form).
  std::vector<std::pair<std::size_t, std::string_view>> tags;

  // The tag text of the event at `index` (empty when it has none).
  std::string_view tag_text(std::size_t index) const;
  // Where loading stopped on a syntax error or an unknown anchor.
  std::optional<ReadError> pending_error;
  // Storage for texts that readers make (number texts of coerced values);
  // it outlives the document, like the texts borrowed from the input.
  TextArena* arena = nullptr;

  TextMark mark(const Event& e) const;
  // Makes `e` a scalar event's text (`e` keeps a long one through the
  // document).
  void set_scalar(Event& e, std::string_view text) {
    if (text.size() < Event::kLongText) {
      e.text = text.data();
      e.length = static_cast<std::uint32_t>(text.size());
    } else {
      e.long_text = &long_texts_.emplace_back(text);
      e.length = Event::kLongText;
    }
  }

  // Loads more events (about a chunk's worth). False, with nothing loaded,
  // once the document has ended or loading has stopped on an error.
  bool load_more();
  // Loads the rest of the document.
  void load_all() {
    while (load_more()) {
    }
  }
  bool complete() const { return loader_ == nullptr; }

  // Whether chunk `c` holds events that an alias may still replay (the
  // events of anchored nodes): those chunks are never given back.
  bool pinned(std::size_t c) const { return c < pinned_.size() && pinned_[c]; }

 private:
  friend class Loader;

  Loader* loader_ = nullptr;  // null once loading has ended
  std::vector<bool> pinned_;
  std::deque<std::string_view> long_texts_;  // what the events of long scalars point to
};

// Drives libyaml over one text (taken by length, UTF-8) and loads documents.
class Loader {
 public:
  Loader(std::string_view input, TextArena& arena);
  ~Loader();
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // Starts loading the first document of the text into `doc`, which then
  // loads its events as they are asked for (the loader must outlive that).
  // A text with no document at all gives a document of one Empty event,
  // marked at the end of the text.
  void load_first(YamlDocument& doc);
  // After the first document has loaded whole: does the text hold another
  // one? Any event but the end of the stream, or any error on the way,
  // means it does.
  bool has_another_document();

 private:
  friend struct YamlDocument;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zavlek::reading
