// The reading cursor that every typed reader works on: the events of one
// document, the current path, the nesting budget, the shared alias replay
// counter and the one error of the read.
//
// Events are loaded as the cursor needs them. Events behind it are given
// back unless a reader may still look at them: the start events of the
// collections being read (whose positions errors take), the events an
// alias may replay, and everything while a replay runs. A reader may keep
// other events only until it takes the next one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "reading/read_error.h"
#include "reading/read_path.h"
#include "reading/yaml_document.h"

namespace zavlek::reading {

class EventReader {
 public:
  static constexpr std::uint32_t kNestingBudget = 128;

  explicit EventReader(YamlDocument& doc) : doc_(doc), path_(&root_) {}
  EventReader(const EventReader&) = delete;
  EventReader& operator=(const EventReader&) = delete;

  const YamlDocument& document() const { return doc_; }
  const ReadPath& path() const { return *path_; }
  std::size_t position() const { return pos_; }

  // The next event, or nullptr (with the error set) past the document's
  // events: the document's pending error, else "EOF while parsing a value".
  const Event* next() {
    if (pos_ < doc_.events.size() || more()) return &doc_.events[pos_++];
    fail_past_end();
    return nullptr;
  }
  const Event* peek() {
    if (pos_ < doc_.events.size() || more()) return &doc_.events[pos_];
    fail_past_end();
    return nullptr;
  }
  // Puts the event just taken back, to read the same node again.
  void step_back() { --pos_; }

  TextMark mark(const Event& e) const { return doc_.mark(e); }

  // --- errors ---
  ReadError& error() { return error_; }
  const ReadError& error() const { return error_; }
  bool fail(ReadError e) {
    error_ = std::move(e);
    return false;
  }
  // A message without a position: the enclosing mapping or sequence gives it one.
  bool fail(std::string message) { return fail(ReadError::message(std::move(message))); }
  // A message at an event, with the current path.
  bool fail_at(const Event& e, std::string message) {
    return fail(ReadError::message_at(std::move(message), mark(e), path_->to_string()));
  }
  // Gives the pending message the position of `e` and the current path,
  // unless it has one already. Returns false, so a reader can write
  // `return r.attach(start);` on its failure path.
  bool attach(const Event& e) {
    if (error_.needs_position()) error_.attach(mark(e), path_->to_string());
    return false;
  }

  // --- nesting budget ---
  // A collection whose start event was just taken is being read; its start
  // event stays until `leave()`.
  bool enter(const Event& collection_start) {
    if (budget_ == 0) return fail(ReadError::recursion_limit(mark(collection_start)));
    --budget_;
    std::size_t index = pos_ - 1;
    if (pos_ == 0 || &doc_.events[index] != &collection_start) index = doc_.events.index_of(&collection_start);
    open_[kNestingBudget - 1 - budget_] = index;
    return true;
  }
  void leave() { ++budget_; }

  // --- paths ---
  class PathScope {
   public:
    PathScope(EventReader& r, const ReadPath& p) : r_(r), saved_(r.path_) { r.path_ = &p; }
    ~PathScope() { r_.path_ = saved_; }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

   private:
    EventReader& r_;
    const ReadPath* saved_;
  };

  // --- redaction ---
  // Whether messages may quote the values they complain about here.
  bool redacting() const { return path_->redacted; }
  // Runs `read()` with every message it makes redacted: the current path,
  // same text, marked so for everything read below it.
  template <class F>
  bool redacted(F&& read) {
    if (path_->redacted) return read();
    ReadPath p = *path_;
    p.redacted = true;
    PathScope scope(*this, p);
    return read();
  }

  // Follows an alias event just taken: `read()` runs with the cursor at the
  // anchored node and an alias path; afterwards the cursor is back after the
  // alias. Every use counts against the replay limit, and so does every
  // event a replay reads: counting uses alone would let many aliases to one
  // large node expand a small text into a tree of quadratic size.
  template <class F>
  bool follow(const Event& alias, F&& read) {
    ++replays_;
    // The limit is a multiple of the document's whole count of events:
    // only when the events loaded so far allow too few are more counted.
    while (replays_ > kReplayFactor * static_cast<std::uint64_t>(doc_.events.size()) && doc_.load_more()) {
    }
    if (replays_ > kReplayFactor * static_cast<std::uint64_t>(doc_.events.size()))
      return fail(ReadError::repetition_limit());
    ReadPath p = ReadPath::alias(*path_);
    std::size_t saved_pos = pos_;
    const ReadPath* saved_path = path_;
    const std::size_t anchored = alias.link;
    pos_ = anchored;
    path_ = &p;
    ++replaying_;
    bool ok = read();
    --replaying_;
    // Aliases inside the node restore the cursor after themselves and count
    // their own events, so this is what the replay read directly.
    if (ok) replays_ += pos_ - anchored;
    pos_ = saved_pos;
    path_ = saved_path;
    return ok;
  }

  // Skips one node without following aliases or spending the budget.
  bool skip() {
    const Event* e = next();
    if (!e) return false;
    if (e->kind != EventKind::SequenceStart && e->kind != EventKind::MappingStart) return true;
    for (std::size_t depth = 1; depth > 0;) {
      e = next();
      if (!e) return false;
      if (e->kind == EventKind::SequenceStart || e->kind == EventKind::MappingStart)
        ++depth;
      else if (e->kind == EventKind::SequenceEnd || e->kind == EventKind::MappingEnd)
        --depth;
    }
    return true;
  }

  // For end-of-collection checks: is the next event the end of the current
  // sequence or mapping? (Past the end, sets the error and returns false.)
  bool at(EventKind kind, bool& yes) {
    const Event* e = peek();
    if (!e) return false;
    yes = e->kind == kind;
    if (yes) ++pos_;
    return true;
  }

 private:
  static constexpr std::uint64_t kReplayFactor = 100;

  // Past the loaded events: gives back what no reader needs, then loads more.
  bool more() {
    if (replaying_ == 0) release_behind();
    return doc_.load_more();
  }

  // Gives back the chunks before the one of the last event taken (a reader
  // may step back to it), except those an alias may replay and those
  // holding the start of a collection being read.
  void release_behind() {
    if (pos_ == 0) return;
    const std::size_t limit = EventList::chunk_of(pos_ - 1);
    const std::size_t open = kNestingBudget - budget_;
    auto in_use = [&](std::size_t c) {
      for (std::size_t i = 0; i < open; ++i)
        if (EventList::chunk_of(open_[i]) == c) return true;
      return false;
    };
    // Chunks once kept for an open collection, checked again.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < kept_count_; ++i) {
      std::size_t c = kept_[i];
      if (in_use(c))
        kept_[kept++] = c;
      else
        doc_.events.release(c);
    }
    kept_count_ = kept;
    for (; released_until_ < limit; ++released_until_) {
      std::size_t c = released_until_;
      if (doc_.pinned(c)) continue;
      if (in_use(c) && kept_count_ < kept_.size())
        kept_[kept_count_++] = c;
      else if (!in_use(c))
        doc_.events.release(c);
    }
  }

  void fail_past_end() {
    if (doc_.pending_error)
      error_ = *doc_.pending_error;
    else
      error_ = ReadError::end_of_stream();
  }

  YamlDocument& doc_;
  ReadPath root_;
  std::size_t pos_ = 0;
  const ReadPath* path_;
  std::uint32_t budget_ = kNestingBudget;
  std::uint64_t replays_ = 0;
  ReadError error_;
  // Indexes of the start events of the collections being read, outermost
  // first (one per unit of the nesting budget spent).
  std::array<std::size_t, kNestingBudget> open_{};
  std::size_t replaying_ = 0;
  // The chunks before this one have been given back or are kept.
  std::size_t released_until_ = 0;
  std::array<std::size_t, kNestingBudget> kept_{};
  std::size_t kept_count_ = 0;
};

}  // namespace zavlek::reading
