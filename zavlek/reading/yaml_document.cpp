#include "reading/yaml_document.h"

#include <yaml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>

#include "reading/seeded_hash.h"

namespace zavlek::reading {

TextMark YamlDocument::mark(const Event& e) const { return TextMark{0, e.line, e.column}; }

std::string_view YamlDocument::tag_text(std::size_t index) const {
  auto it = std::lower_bound(tags.begin(), tags.end(), index,
                             [](const auto& entry, std::size_t i) { return entry.first < i; });
  return it != tags.end() && it->first == index ? it->second : std::string_view{};
}

void EventList::add_chunk() {
  // Uninitialised on purpose: every event is written before it is read.
  chunks_.push_back(static_cast<Event*>(std::malloc(kChunk * sizeof(Event))));
  if (!chunks_.back()) throw std::bad_alloc();
  reserved_ += kChunk * sizeof(Event);
}

EventList::~EventList() {
  for (Event* c : chunks_) std::free(c);
}

namespace {

std::uint32_t clamp32(std::size_t v) {
  return v > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                       : static_cast<std::uint32_t>(v);
}

bool all_ascii(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ull) return false;
  }
  for (; i < n; ++i)
    if (p[i] & 0x80) return false;
  return true;
}

// libyaml counts mark indexes in characters; borrowing text needs bytes.
// Marks arrive in text order, so one forward-moving cursor converts them in
// linear time over the whole read.
class ByteCursor {
 public:
  ByteCursor(const unsigned char* data, std::size_t size)
      : data_(data), size_(size), ascii_(all_ascii(data, size)) {}

  std::size_t to_byte(std::size_t char_index) {
    if (ascii_) return char_index < size_ ? char_index : size_;
    if (char_index < chars_) {  // should not happen; restart to stay correct
      chars_ = 0;
      bytes_ = 0;
    }
    while (chars_ < char_index && bytes_ < size_) {
      unsigned char c = data_[bytes_];
      std::size_t w = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      bytes_ += w;
      ++chars_;
    }
    return bytes_ < size_ ? bytes_ : size_;
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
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
    case YAML_SINGLE_QUOTED_SCALAR_STYLE: return ScalarStyle::SingleQuoted;
    case YAML_DOUBLE_QUOTED_SCALAR_STYLE: return ScalarStyle::DoubleQuoted;
    case YAML_LITERAL_SCALAR_STYLE: return ScalarStyle::Literal;
    case YAML_FOLDED_SCALAR_STYLE: return ScalarStyle::Folded;
    default: return ScalarStyle::Plain;
  }
}

}  // namespace

struct Loader::Impl {
  std::string_view input;
  TextArena& arena;
  yaml_parser_t parser;
  ByteCursor cursor;
  bool finished = false;  // stream end seen, or an error stopped the parser
  bool failed = false;

  Impl(std::string_view in, TextArena& a)
      : input(in), arena(a),
        cursor(reinterpret_cast<const unsigned char*>(in.data()), in.size()) {
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(in.data()),
                                 in.size());
    yaml_parser_set_encoding(&parser, YAML_UTF8_ENCODING);
  }
  ~Impl() { yaml_parser_delete(&parser); }

  ReadError syntax_error() const {
    std::string problem = parser.problem ? parser.problem : "unknown YAML error";
    std::string context = parser.context ? parser.context : "";
    TextMark pm{parser.problem_mark.index, clamp32(parser.problem_mark.line),
                clamp32(parser.problem_mark.column)};
    TextMark cm{parser.context_mark.index, clamp32(parser.context_mark.line),
                clamp32(parser.context_mark.column)};
    return ReadError::syntax(std::move(problem), pm, parser.problem_offset, std::move(context), cm);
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
};

Loader::Loader(std::string_view input, TextArena& arena)
    : impl_(std::make_unique<Impl>(input, arena)) {}

Loader::~Loader() = default;

void Loader::load_first(YamlDocument& doc) {
  Impl& im = *impl_;
  doc.arena = &im.arena;
  std::unordered_map<std::string_view, std::uint32_t, NameHash> anchors;
  std::unordered_map<std::string_view, std::uint32_t, NameHash> tag_ids;
  std::vector<std::uint32_t> open;  // indexes of collection starts awaiting their end
  std::size_t flow_depth = 0;       // open flow collections (always the innermost ones)
  yaml_event_t ev;

  auto intern_tag = [&](const yaml_char_t* tag, TagKind& kind) {
    if (!tag) return;
    std::string_view t(reinterpret_cast<const char*>(tag));
    kind = classify_tag(t);
    auto it = tag_ids.find(t);
    std::string_view stored;
    if (it != tag_ids.end()) {
      stored = it->first;
    } else {
      stored = im.arena.store(t);
      tag_ids.emplace(stored, 0);
    }
    doc.tags.emplace_back(static_cast<std::uint32_t>(doc.events.size()), stored);
  };
  auto bind_anchor = [&](const yaml_char_t* anchor, std::size_t index) {
    if (!anchor) return;
    std::string_view a(reinterpret_cast<const char*>(anchor));
    auto it = anchors.find(a);
    if (it != anchors.end()) {
      it->second = static_cast<std::uint32_t>(index);  // a later anchor of the same name wins
    } else {
      anchors.emplace(im.arena.store(a), static_cast<std::uint32_t>(index));
    }
  };

  for (;;) {
    if (!yaml_parser_parse(&im.parser, &ev)) {
      doc.pending_error = im.syntax_error();
      im.finished = im.failed = true;
      break;
    }
    Event e;
    e.line = clamp32(ev.start_mark.line);
    e.column = clamp32(ev.start_mark.column);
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
        im.finished = true;
        if (doc.events.size() == 0) {
          e.kind = EventKind::Empty;
          doc.events.push() = e;
        }
        stop = true;
        break;
      case YAML_ALIAS_EVENT: {
        std::string_view a(reinterpret_cast<const char*>(ev.data.alias.anchor));
        auto it = anchors.find(a);
        if (it == anchors.end()) {
          doc.pending_error = ReadError::unknown_anchor(doc.mark(e));
          im.failed = true;
          stop = true;
          break;
        }
        e.kind = EventKind::Alias;
        e.link = it->second;
        doc.events.push() = e;
        break;
      }
      case YAML_SCALAR_EVENT: {
        e.kind = EventKind::Scalar;
        e.style = style_of(ev.data.scalar.style);
        std::string_view text = im.scalar_text(ev);
        e.text = text.data();
        e.length = clamp32(text.size());
        intern_tag(ev.data.scalar.tag, e.tag_kind);
        bind_anchor(ev.data.scalar.anchor, doc.events.size());
        doc.events.push() = e;
        break;
      }
      case YAML_SEQUENCE_START_EVENT:
      case YAML_MAPPING_START_EVENT: {
        bool seq = ev.type == YAML_SEQUENCE_START_EVENT;
        bool flow = seq ? ev.data.sequence_start.style == YAML_FLOW_SEQUENCE_STYLE
                        : ev.data.mapping_start.style == YAML_FLOW_MAPPING_STYLE;
        if (flow && ++flow_depth > kMaxFlowDepth) {
          doc.pending_error = ReadError::recursion_limit(doc.mark(e));
          im.failed = true;
          stop = true;
          break;
        }
        e.kind = seq ? EventKind::SequenceStart : EventKind::MappingStart;
        e.link = Event::kNoEnd;
        intern_tag(seq ? ev.data.sequence_start.tag : ev.data.mapping_start.tag, e.tag_kind);
        bind_anchor(seq ? ev.data.sequence_start.anchor : ev.data.mapping_start.anchor,
                    doc.events.size());
        open.push_back(static_cast<std::uint32_t>(doc.events.size()));
        doc.events.push() = e;
        break;
      }
      case YAML_SEQUENCE_END_EVENT:
      case YAML_MAPPING_END_EVENT: {
        e.kind = ev.type == YAML_SEQUENCE_END_EVENT ? EventKind::SequenceEnd : EventKind::MappingEnd;
        if (flow_depth > 0) --flow_depth;
        std::uint32_t here = static_cast<std::uint32_t>(doc.events.size());
        if (!open.empty()) {
          doc.events[open.back()].link = here;
          open.pop_back();
        }
        doc.events.push() = e;
        break;
      }
    }
    yaml_event_delete(&ev);
    if (stop) break;
  }
}

bool Loader::has_another_document() {
  Impl& im = *impl_;
  if (im.finished || im.failed) return false;
  yaml_event_t ev;
  for (;;) {
    if (!yaml_parser_parse(&im.parser, &ev)) {
      im.finished = true;
      return true;
    }
    auto type = ev.type;
    yaml_event_delete(&ev);
    if (type == YAML_STREAM_END_EVENT) {
      im.finished = true;
      return false;
    }
    if (type == YAML_STREAM_START_EVENT || type == YAML_NO_EVENT) continue;
    return true;
  }
}

}  // namespace zavlek::reading
