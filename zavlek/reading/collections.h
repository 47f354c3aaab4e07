// The walk over a collection's contents that every reader of sequences and
// mappings shares: the nesting budget, the paths of items and values, and
// the position a failure inside gets when it has none of its own; and the
// start of a node that the readers of any value share.
#pragma once

#include <cstddef>

#include "reading/event_reader.h"

namespace zavlek::reading {

// The sequence whose start event was just taken: `item(i)` reads each item
// at the cursor, under the item's path.
template <class Item>
bool read_sequence_items(EventReader& r, const Event& start, Item&& item) {
  if (!r.enter(start)) return false;
  for (std::size_t i = 0;; ++i) {
    bool end = false;
    if (!r.at(EventKind::SequenceEnd, end)) return r.attach(start);
    if (end) break;
    ReadPath p = ReadPath::seq(r.path(), i);
    bool ok;
    {
      EventReader::PathScope scope(r, p);
      ok = item(i);
    }
    if (!ok) return r.attach(start);
  }
  r.leave();
  return true;
}

// The mapping whose start event was just taken: `key(key_event)` reads each
// key at the cursor (under the mapping's path), then `value()` reads its
// value under the path of the key ("?" for a key that is not a scalar event).
template <class Key, class Value>
bool read_mapping_entries(EventReader& r, const Event& start, Key&& key, Value&& value) {
  if (!r.enter(start)) return false;
  for (;;) {
    bool end = false;
    if (!r.at(EventKind::MappingEnd, end)) return r.attach(start);
    if (end) break;
    // A copy: reading a key that is a collection may give its events back.
    const Event key_event = *r.peek();
    if (!key(key_event)) return r.attach(start);
    ReadPath p =
        key_event.kind == EventKind::Scalar ? ReadPath::map(r.path(), key_event.scalar()) : ReadPath::unknown(r.path());
    bool ok;
    {
      EventReader::PathScope scope(r, p);
      ok = value();
    }
    if (!ok) return r.attach(start);
  }
  r.leave();
  return true;
}

// Takes the first event of a node for a reader of any value, doing what all
// of them do alike: an alias reads the anchored node through `read(r, out)`,
// an empty node leaves `out` a default value, and the end of a collection
// where a node should stand fails. Returns null when that settles the node,
// with `result` what the reader returns; else the event, for the reader.
template <class T, class Read>
const Event* begin_any_node(EventReader& r, T& out, bool& result, Read&& read) {
  result = false;
  const Event* e = r.next();
  if (!e) return nullptr;
  switch (e->kind) {
    case EventKind::Alias:
      result = r.follow(*e, [&] { return read(r, out); });
      return nullptr;
    case EventKind::Empty:
      out = T{};
      result = true;
      return nullptr;
    case EventKind::SequenceEnd:
    case EventKind::MappingEnd:
      result = r.fail(ReadError::end_of_stream());
      return nullptr;
    default:
      return e;
  }
}

}  // namespace zavlek::reading
