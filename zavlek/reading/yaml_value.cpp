#include "reading/yaml_value.h"

#include <cmath>
#include <cstring>

#include "base/number_text.h"
#include "base/position_index.h"
#include "reading/collections.h"
#include "reading/quoted.h"
#include "reading/scalar_readers.h"
#include "reading/seeded_hash.h"

namespace zavlek::reading {

bool operator==(const YamlValue& a, const YamlValue& b) {
  using K = YamlValue::Kind;
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case K::Null:
      return true;
    case K::Bool:
      return a.b == b.b;
    case K::Number:
      if (a.number != b.number) return false;
      switch (a.number) {
        case YamlValue::NumberKind::UInt:
          return a.u == b.u;
        case YamlValue::NumberKind::Int:
          return a.i == b.i;
        case YamlValue::NumberKind::Float:
          // NaN keys count as equal, so a repeated .nan key is a duplicate.
          return a.f == b.f || (std::isnan(a.f) && std::isnan(b.f));
      }
      return false;
    case K::String:
      return a.str == b.str;
    case K::Sequence:
      return a.items == b.items;
    case K::Mapping:
      return a.entries == b.entries;
    case K::Tagged:
      return a.str == b.str && a.items == b.items;
  }
  return false;
}

std::size_t hash_value(const YamlValue& v) {
  using K = YamlValue::Kind;
  std::uint64_t h = seeded_hash(static_cast<std::uint64_t>(v.kind));
  auto mix = [&](std::uint64_t part) { h = hash_combine(h, part); };
  switch (v.kind) {
    case K::Null:
      break;
    case K::Bool:
      mix(seeded_hash(std::uint64_t{v.b}));
      break;
    case K::Number:
      if (v.number == YamlValue::NumberKind::UInt) {
        mix(seeded_hash(v.u));
      } else if (v.number == YamlValue::NumberKind::Int) {
        mix(seeded_hash(static_cast<std::uint64_t>(v.i) ^ 0x5555555555555555ull));
      } else if (!std::isnan(v.f)) {
        // Equal floats hash alike: 0.0 and -0.0 by one pattern; all NaNs
        // by none.
        double f = v.f == 0.0 ? 0.0 : v.f;
        std::uint64_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        mix(seeded_hash(~bits));
      }
      break;
    case K::String:
      mix(seeded_hash(v.str));
      break;
    case K::Sequence:
      for (const auto& x : v.items) mix(hash_value(x));
      break;
    case K::Mapping:
      for (const auto& [k, x] : v.entries) {
        mix(hash_value(k));
        mix(hash_value(x));
      }
      break;
    case K::Tagged:
      mix(seeded_hash(v.str));
      mix(hash_value(v.items.front()));
      break;
  }
  return h;
}

void append_number_text(std::string& out, const YamlValue& n) {
  switch (n.number) {
    case YamlValue::NumberKind::UInt:
      base::append_number_text(out, n.u);
      break;
    case YamlValue::NumberKind::Int:
      base::append_number_text(out, n.i);
      break;
    case YamlValue::NumberKind::Float:
      base::append_number_text(out, n.f);
      break;
  }
}

namespace {

// Tag text of a local tag as the value keeps it: without the leading '!',
// except that a lone "!" stays "!".
std::string_view local_tag_name(std::string_view tag) {
  if (tag.size() > 1 && tag[0] == '!') return tag.substr(1);
  return tag;
}

void append_number(QuoteWriter& q, const YamlValue& number) {
  std::string text;
  append_number_text(text, number);
  q.text(text);
}

std::string duplicate_entry_message(const EventReader& r, const YamlValue& key) {
  using K = YamlValue::Kind;
  std::string m = "duplicate entry ";
  switch (key.kind) {
    case K::Null:
      m += "with null key";
      break;
    case K::Bool:
      m += "with key ";
      append_quoted(r, m, [&](QuoteWriter& q) { q.text(key.b ? "`true`" : "`false`"); });
      break;
    case K::Number:
      m += "with key ";
      append_quoted(r, m, [&](QuoteWriter& q) { append_number(q, key); });
      break;
    case K::String:
      m += "with key ";
      append_quoted(r, m, [&](QuoteWriter& q) { q.debug_quoted(key.str); });
      break;
    default:
      m += "in YAML map";
      break;
  }
  return m;
}

bool read_generic(EventReader& r, YamlValue& out, bool tagged_already);

bool read_collection(EventReader& r, const Event& start, YamlValue& out) {
  if (start.kind == EventKind::SequenceStart) {
    out.kind = YamlValue::Kind::Sequence;
    return read_sequence_items(r, start, [&](std::size_t) { return read_generic(r, out.items.emplace_back(), false); });
  }
  out.kind = YamlValue::Kind::Mapping;
  // Finds a key among the entries read so far; large mappings get a hash
  // table, so reading stays linear.
  base::PositionIndex index;
  YamlValue key;
  std::size_t key_hash = 0;
  bool hashed = false;  // key_hash is the key's
  return read_mapping_entries(
      r, start,
      [&](const Event&) {
        key = YamlValue{};
        hashed = false;
        if (!read_generic(r, key, false)) return false;
        const std::size_t found = index.find(
            out.entries.size(),
            [&] {
              hashed = true;
              return key_hash = hash_value(key);
            },
            [&](std::size_t i) { return out.entries[i].first == key; });
        if (found != base::PositionIndex::npos) return r.fail(duplicate_entry_message(r, key));
        return true;
      },
      [&] {
        auto& entry = out.entries.emplace_back(std::move(key), YamlValue{});
        const std::size_t last = out.entries.size() - 1;
        index.added(last,
                    [&](std::size_t i) { return i == last && hashed ? key_hash : hash_value(out.entries[i].first); });
        return read_generic(r, entry.second, false);
      });
}

bool read_generic(EventReader& r, YamlValue& out, bool tagged_already) {
  const Event* e = r.next();
  if (!e) return false;
  switch (e->kind) {
    case EventKind::Alias:
      return r.follow(*e, [&] { return read_generic(r, out, tagged_already); });
    case EventKind::Empty:
      out = YamlValue::null();
      return true;
    case EventKind::SequenceEnd:
    case EventKind::MappingEnd:
      return r.fail(ReadError::end_of_stream());
    default:
      break;
  }
  if (e->tag_kind == TagKind::Local && !tagged_already) {
    // The node is read again as the inner value of a tagged value.
    out = YamlValue{};
    out.kind = YamlValue::Kind::Tagged;
    out.str = local_tag_name(r.document().tag_text(r.position() - 1));
    out.items.resize(1);
    r.step_back();
    return read_generic(r, out.items.front(), true);
  }
  if (e->kind != EventKind::Scalar) return read_collection(r, *e, out);
  TypedScalar t = type_scalar(e->scalar(), e->style, e->tag_kind, tagged_already);
  using K = TypedScalar::Kind;
  switch (t.kind) {
    case K::Null:
      out = YamlValue::null();
      return true;
    case K::Bool:
      out = YamlValue::boolean(t.b);
      return true;
    case K::UInt:
      out = YamlValue::unsigned_number(t.u);
      return true;
    case K::Int:
      out = YamlValue::signed_number(t.i);
      return true;
    case K::Float:
      out = YamlValue::float_number(t.f);
      return true;
    case K::String:
      out = YamlValue::string(e->scalar());
      return true;
    case K::UInt128:
    case K::Int128:
    case K::Invalid:
      return fail_untyped_scalar(r, *e, t, "any YAML value");
  }
  return false;
}

void append_debug_key(QuoteWriter& q, const YamlValue& k) {
  using K = YamlValue::Kind;
  switch (k.kind) {
    case K::Bool:
      q.text(k.b ? "true" : "false");
      break;
    case K::Number:
      append_number(q, k);
      break;
    case K::String:
      q.debug_quoted(k.str);
      break;
    default:
      append_debug(q, k);
      break;
  }
}

}  // namespace

bool YamlValue::read(EventReader& r, YamlValue& out) { return read_generic(r, out, false); }

void append_debug(QuoteWriter& q, const YamlValue& v) {
  using K = YamlValue::Kind;
  switch (v.kind) {
    case K::Null:
      q.text("Null");
      break;
    case K::Bool:
      q.text(v.b ? "Bool(true)" : "Bool(false)");
      break;
    case K::Number:
      q.text("Number(");
      append_number(q, v);
      q.text(")");
      break;
    case K::String:
      q.text("String(");
      q.debug_quoted(v.str);
      q.text(")");
      break;
    case K::Sequence:
      q.text("Sequence [");
      for (std::size_t i = 0; i < v.items.size(); ++i) {
        if (i) q.text(", ");
        append_debug(q, v.items[i]);
      }
      q.text("]");
      break;
    case K::Mapping:
      q.text("Mapping {");
      for (std::size_t i = 0; i < v.entries.size(); ++i) {
        if (i) q.text(", ");
        append_debug_key(q, v.entries[i].first);
        q.text(": ");
        append_debug(q, v.entries[i].second);
      }
      q.text("}");
      break;
    case K::Tagged:
      q.text("TaggedValue { tag: !");
      q.text(v.str);
      q.text(", value: ");
      append_debug(q, v.items.front());
      q.text(" }");
      break;
  }
}

}  // namespace zavlek::reading
