#include "reading/yaml_document.h"

#include <yaml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>

#include "base/utf8.h"
#include "reading/seeded_hash.h"

namespace zavlek::reading {

TextMark YamlDocument::mark(const Event& e) const {
  return TextMark{e.line | (std::uint64_t{e.high} >> 4) << 32, e.column | std::uint64_t{e.high & 0xFu} << 32};
}

std::string_view YamlDocument::tag_text(std::size_t index) const {
  auto it = std::lower_bound(tags.begin(), tags.end(), index,
                             [](const auto& entry, std::size_t i) { return entry.first < i; });
  return it != tags.end() && it->first == index ? it->second : std::string_view{};
}

void EventList::add_chunk() {
  Event* c;
  if (!spare_.empty()) {
    c = spare_.back();
    spare_.pop_back();
  } else {
    // Uninitialised on purpose: every event is written before it is read.
    c = static_cast<Event*>(std::malloc(kChunk * sizeof(Event)));
    if (!c) throw std::bad_alloc();
  }
  chunks_.push_back(c);
  ++held_;
  peak_ = std::max(peak_, held_);
}

void EventList::release(std::size_t c) {
  if (!held(c) || c + 1 == chunks_.size()) return;
  if (spare_.size() < kSpares)
    spare_.push_back(chunks_[c]);
  else
    std::free(chunks_[c]);
  chunks_[c] = nullptr;
  --held_;
}

std::size_t EventList::index_of(const Event* e) const {
  for (std::size_t c = chunks_.size(); c-- > 0;) {
    const Event* begin = chunks_[c];
    if (begin && e >= begin && e < begin + kChunk) return (c << kShift) + static_cast<std::size_t>(e - begin);
  }
  return size_;
}

EventList::~EventList() {
  for (Event* c : chunks_) std::free(c);
  for (Event* c : spare_) std::free(c);
}

namespace {

// libyaml counts mark indexes in characters; borrowing text needs bytes.
// Marks arrive in text order, so one forward-moving cursor converts them in
// linear time over the whole read.
class ByteCursor {
 public:
  explicit ByteCursor(std::string_view text) : text_(text), ascii_(base::is_ascii(text)) {}

  std::size_t to_byte(std::size_t char_index) {
    const std::size_t size = text_.size();
    if (ascii_) return char_index < size ? char_index : size;
    if (char_index < chars_) {  // should not happen; restart to stay correct
      chars_ = 0;
      bytes_ = 0;
    }
    while (chars_ < char_index && bytes_ < size) {
      // ASCII bytes are characters of one byte, taken eight at a time: most
      // of a text with a few other characters passes this way.
      const std::size_t ascii =
          base::ascii_prefix(std::string_view(text_.data() + bytes_, std::min(size - bytes_, char_index - chars_)));
      bytes_ += ascii;
      chars_ += ascii;
      if (chars_ == char_index || bytes_ >= size) break;
      bytes_ += base::utf8::sequence_length(static_cast<unsigned char>(text_[bytes_]));
      ++chars_;
    }
    return bytes_ < size ? bytes_ : size;
  }

 private:
  std::string_view text_;
  bool ascii_;
  std::size_t chars_ = 0;
  std::size_t bytes_ = 0;
};

// libyaml checks every open flow collection on every token, so the time to
// parse grows with the square of the flow nesting depth. No typed read goes
// deeper than the nesting budget of 128; only skipped values could, and a
// value nested this deep is an attack, not a document.
constexpr std::size_t kMaxFlowDepth = 1024;

// Anchor names and tags are chosen by the text's author: keyed hashes keep
// crafted names from piling into one bucket.
struct NameHash {
  std::size_t operator()(std::string_view name) const { return seeded_hash(name); }
};

ScalarStyle style_of(yaml_scalar_style_t s) {
  switch (s) {
    case YAML_SINGLE_QUOTED_SCALAR_STYLE:
      return ScalarStyle::SingleQuoted;
    case YAML_DOUBLE_QUOTED_SCALAR_STYLE:
      return ScalarStyle::DoubleQuoted;
    case YAML_LITERAL_SCALAR_STYLE:
      return ScalarStyle::Literal;
    case YAML_FOLDED_SCALAR_STYLE:
      return ScalarStyle::Folded;
    default:
      return ScalarStyle::Plain;
  }
}

// An event from libyaml, given back however its step ends (an allocation
// may fail while it is stored).
struct ParsedEvent {
  yaml_event_t ev;  // yaml_parser_parse clears it first, whatever follows
  ParsedEvent() = default;
  ParsedEvent(const ParsedEvent&) = delete;
  ParsedEvent& operator=(const ParsedEvent&) = delete;
  ~ParsedEvent() { yaml_event_delete(&ev); }
};

}  // namespace

struct Loader::Impl {
  std::string_view input;
  TextArena& arena;
  yaml_parser_t parser;
  ByteCursor cursor;
  bool finished = false;  // stream end seen, or an error stopped the parser
  bool failed = false;

  // The state of loading the first document, kept between loading steps.
  std::unordered_map<std::string_view, std::size_t, NameHash> anchors;
  std::unordered_map<std::string_view, std::uint32_t, NameHash> tag_ids;
  std::size_t flow_depth = 0;  // open flow collections (always the innermost ones)
  // Open collections that are anchored nodes or lie inside one: every event
  // loaded meanwhile may be replayed by an alias.
  std::vector<bool> open_anchored;
  std::size_t anchored_depth = 0;

  Impl(std::string_view in, TextArena& a) : input(in), arena(a), cursor(in) {
    // libyaml frees what it took when it cannot take all of it.
    if (!yaml_parser_initialize(&parser)) throw std::bad_alloc();
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(in.data()), in.size());
    yaml_parser_set_encoding(&parser, YAML_UTF8_ENCODING);
  }
  ~Impl() { yaml_parser_delete(&parser); }

  // The next event; false on a libyaml error. libyaml running out of memory
  // says nothing about the text: the read fails the way it does when any
  // other allocation fails.
  bool parse(yaml_event_t& ev) {
    if (yaml_parser_parse(&parser, &ev)) return true;
    if (parser.error == YAML_MEMORY_ERROR) throw std::bad_alloc();
    return false;
  }

  ReadError syntax_error() const {
    std::string problem = parser.problem ? parser.problem : "unknown YAML error";
    std::string context = parser.context ? parser.context : "";
    TextMark pm{parser.problem_mark.line, parser.problem_mark.column};
    TextMark cm{parser.context_mark.line, parser.context_mark.column};
    return ReadError::syntax(std::move(problem), pm, parser.problem_offset, std::move(context), cm);
  }

  // A position past what an event keeps (a text of more than 64 Gi lines,
  // or a line as long): reported at its byte offset, like libyaml's own
  // errors in the input.
  ReadError too_large(const yaml_mark_t& at) {
    return ReadError::syntax("text too large: lines and columns past " +
                                 std::to_string(std::uint64_t{1} << Event::kPositionBits) + " are not supported",
                             TextMark{}, cursor.to_byte(at.index), "", TextMark{});
  }

  std::string_view scalar_text(const yaml_event_t& ev) {
    const char* value = reinterpret_cast<const char*>(ev.data.scalar.value);
    std::size_t n = ev.data.scalar.length;
    if (n == 0) return {};
    // Borrow when the text stands verbatim at the end of the event's span
    // (before a closing quote for quoted scalars); anchors and tags come
    // before it, so the tail is what matters.
    std::size_t end = cursor.to_byte(ev.end_mark.index);
    auto style = ev.data.scalar.style;
    if (style == YAML_SINGLE_QUOTED_SCALAR_STYLE || style == YAML_DOUBLE_QUOTED_SCALAR_STYLE) {
      if (end > 0) --end;
    }
    if (style != YAML_LITERAL_SCALAR_STYLE && style != YAML_FOLDED_SCALAR_STYLE && end >= n &&
        std::memcmp(input.data() + end - n, value, n) == 0)
      return {input.data() + end - n, n};
    return arena.store({value, n});
  }

  void intern_tag(YamlDocument& doc, const yaml_char_t* tag, TagKind& kind) {
    if (!tag) return;
    std::string_view t(reinterpret_cast<const char*>(tag));
    kind = classify_tag(t);
    auto it = tag_ids.find(t);
    std::string_view stored;
    if (it != tag_ids.end()) {
      stored = it->first;
    } else {
      stored = arena.store(t);
      tag_ids.emplace(stored, 0);
    }
    doc.tags.emplace_back(doc.events.size(), stored);
  }

  // Binds the anchor of the node about to be stored; returns whether it has one.
  bool bind_anchor(YamlDocument& doc, const yaml_char_t* anchor) {
    if (!anchor) return false;
    std::size_t index = doc.events.size();
    std::string_view a(reinterpret_cast<const char*>(anchor));
    auto it = anchors.find(a);
    if (it != anchors.end()) {
      it->second = index;  // a later anchor of the same name wins
    } else {
      anchors.emplace(arena.store(a), index);
    }
    return true;
  }

  // Stores an event; one that an alias may replay pins its chunk.
  void store(YamlDocument& doc, const Event& e, bool anchored) {
    std::size_t index = doc.events.size();
    doc.events.push() = e;
    if (anchored || anchored_depth > 0) {
      std::size_t c = EventList::chunk_of(index);
      if (doc.pinned_.size() <= c) doc.pinned_.resize(c + 1);
      doc.pinned_[c] = true;
    }
  }

  // Loads events of the first document until `until` events are stored.
  // Returns false once loading has ended (the document's end, the end of
  // the stream, or an error: the document then holds it as pending).
  bool load(YamlDocument& doc, std::size_t until) {
    while (doc.events.size() < until) {
      ParsedEvent parsed;
      yaml_event_t& ev = parsed.ev;
      if (!parse(ev)) {
        doc.pending_error = syntax_error();
        finished = failed = true;
        return false;
      }
      Event e;
      if (!e.set_position(ev.start_mark.line, ev.start_mark.column)) {
        doc.pending_error = too_large(ev.start_mark);
        failed = true;
        return false;
      }
      bool stop = false;
      switch (ev.type) {
        case YAML_STREAM_START_EVENT:
        case YAML_DOCUMENT_START_EVENT:
        case YAML_NO_EVENT:
          break;
        case YAML_DOCUMENT_END_EVENT:
          stop = true;
          break;
        case YAML_STREAM_END_EVENT:
          finished = true;
          if (doc.events.size() == 0) {
            e.kind = EventKind::Empty;
            store(doc, e, false);
          }
          stop = true;
          break;
        case YAML_ALIAS_EVENT: {
          std::string_view a(reinterpret_cast<const char*>(ev.data.alias.anchor));
          auto it = anchors.find(a);
          if (it == anchors.end()) {
            doc.pending_error = ReadError::unknown_anchor(doc.mark(e));
            failed = true;
            stop = true;
            break;
          }
          e.kind = EventKind::Alias;
          e.link = it->second;
          store(doc, e, false);
          break;
        }
        case YAML_SCALAR_EVENT: {
          e.kind = EventKind::Scalar;
          e.style = style_of(ev.data.scalar.style);
          doc.set_scalar(e, scalar_text(ev));
          intern_tag(doc, ev.data.scalar.tag, e.tag_kind);
          store(doc, e, bind_anchor(doc, ev.data.scalar.anchor));
          break;
        }
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT: {
          bool seq = ev.type == YAML_SEQUENCE_START_EVENT;
          bool flow = seq ? ev.data.sequence_start.style == YAML_FLOW_SEQUENCE_STYLE
                          : ev.data.mapping_start.style == YAML_FLOW_MAPPING_STYLE;
          if (flow && ++flow_depth > kMaxFlowDepth) {
            doc.pending_error = ReadError::recursion_limit(doc.mark(e));
            failed = true;
            stop = true;
            break;
          }
          e.kind = seq ? EventKind::SequenceStart : EventKind::MappingStart;
          intern_tag(doc, seq ? ev.data.sequence_start.tag : ev.data.mapping_start.tag, e.tag_kind);
          bool anchored = bind_anchor(doc, seq ? ev.data.sequence_start.anchor : ev.data.mapping_start.anchor);
          open_anchored.push_back(anchored);
          if (anchored) ++anchored_depth;
          store(doc, e, anchored);
          break;
        }
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT: {
          e.kind = ev.type == YAML_SEQUENCE_END_EVENT ? EventKind::SequenceEnd : EventKind::MappingEnd;
          if (flow_depth > 0) --flow_depth;
          store(doc, e, false);
          if (!open_anchored.empty()) {
            if (open_anchored.back()) --anchored_depth;
            open_anchored.pop_back();
          }
          break;
        }
      }
      if (stop) return false;
    }
    return true;
  }
};

Loader::Loader(std::string_view input, TextArena& arena) : impl_(std::make_unique<Impl>(input, arena)) {}

Loader::~Loader() = default;

void Loader::load_first(YamlDocument& doc) {
  doc.arena = &impl_->arena;
  doc.loader_ = this;
  // The first events come at once: every reader starts with a look at the
  // root node.
  doc.load_more();
}

bool YamlDocument::load_more() {
  if (!loader_) return false;
  std::size_t before = events.size();
  // Up to the end of the current chunk, or a whole new one.
  std::size_t until = (EventList::chunk_of(before) + 1) << EventList::kShift;
  if (!loader_->impl_->load(*this, until)) loader_ = nullptr;
  return events.size() > before;
}

bool Loader::has_another_document() {
  Impl& im = *impl_;
  if (im.finished || im.failed) return false;
  for (;;) {
    ParsedEvent parsed;
    if (!im.parse(parsed.ev)) {
      im.finished = true;
      return true;
    }
    auto type = parsed.ev.type;
    if (type == YAML_STREAM_END_EVENT) {
      im.finished = true;
      return false;
    }
    if (type == YAML_STREAM_START_EVENT || type == YAML_NO_EVENT) continue;
    return true;
  }
}

}  // namespace zavlek::reading
