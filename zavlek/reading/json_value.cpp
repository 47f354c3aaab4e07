#include "reading/json_value.h"

#include <algorithm>
#include <cmath>

#include "reading/collections.h"
#include "reading/scalar_readers.h"

namespace zavlek::reading {
namespace {

using Members = std::vector<std::pair<std::string_view, JsonValue>>;

// Sorts by key; of equal keys the one read last stays.
void sort_members(Members& members) {
  std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t out = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
    if (out != i) members[out] = std::move(members[i]);
    ++out;
  }
  members.resize(out);
}

void set_float(JsonValue& out, double f) {
  // Infinities and NaN have no JSON number: they become null.
  if (std::isfinite(f)) {
    out.kind = JsonValue::Kind::Float;
    out.f = f;
  } else {
    out.kind = JsonValue::Kind::Null;
  }
}

bool read_json(EventReader& r, JsonValue& out);

// A key of a free-form object: any scalar gives its text. A collection key
// expects "a string key" when it comes first and "a string" afterwards.
bool read_object_key(EventReader& r, bool first, std::string_view& key) {
  const Event* e = r.next();
  if (!e) return false;
  if (e->kind == EventKind::Alias) return r.follow(*e, [&] { return read_object_key(r, first, key); });
  if (e->kind == EventKind::Scalar) {
    key = e->scalar();
    return true;
  }
  return fail_invalid_type(r, *e, first ? "a string key" : "a string");
}

bool read_json_collection(EventReader& r, const Event& start, JsonValue& out) {
  if (start.kind == EventKind::SequenceStart) {
    out.kind = JsonValue::Kind::Array;
    return read_sequence_items(r, start, [&](std::size_t) { return read_json(r, out.items.emplace_back()); });
  }
  out.kind = JsonValue::Kind::Object;
  bool first = true;
  bool ok = read_mapping_entries(
      r, start,
      [&](const Event&) {
        std::string_view key;
        bool read = read_object_key(r, first, key);
        first = false;
        if (read) out.members.emplace_back(key, JsonValue{});
        return read;
      },
      [&] { return read_json(r, out.members.back().second); });
  if (ok) sort_members(out.members);
  return ok;
}

bool read_json(EventReader& r, JsonValue& out) {
  bool result;
  const Event* e = begin_any_node(r, out, result, read_json);
  if (!e) return result;
  if (e->tag_kind == TagKind::Local) return r.fail_at(*e, "invalid type: enum, expected any valid JSON value");
  if (e->kind != EventKind::Scalar) return read_json_collection(r, *e, out);
  TypedScalar t = type_scalar(e->scalar(), e->style, e->tag_kind, false);
  // A scalar is typed the same way as in a buffer, so it converts like one.
  Content scalar;
  if (scalar_content(t, e->scalar(), scalar)) return JsonValue::read_content(r, scalar, out);
  if (t.kind == TypedScalar::Kind::Invalid) return fail_untyped_scalar(r, *e, t, {});
  return r.fail_at(*e, "JSON number out of range");
}

}  // namespace

bool JsonValue::read(EventReader& r, JsonValue& out) { return read_json(r, out); }

bool JsonValue::read_content(EventReader& r, const Content& c, JsonValue& out) {
  out = JsonValue{};
  switch (c.kind) {
    case Content::Kind::Unit:
      return true;
    case Content::Kind::Bool:
      out.kind = Kind::Bool;
      out.b = c.b;
      return true;
    case Content::Kind::UInt:
      out.kind = Kind::UInt;
      out.u = c.u;
      return true;
    case Content::Kind::Int:
      out.kind = Kind::Int;
      out.i = c.i;
      return true;
    case Content::Kind::Float:
      set_float(out, c.f);
      return true;
    case Content::Kind::String:
      out.kind = Kind::String;
      out.str = c.str;
      return true;
    case Content::Kind::Seq:
      out.kind = Kind::Array;
      out.items.resize(c.items.size());
      for (std::size_t i = 0; i < c.items.size(); ++i)
        if (!read_content(r, c.items[i], out.items[i])) return false;
      return true;
    case Content::Kind::Map:
      out.kind = Kind::Object;
      for (const auto& [k, v] : c.entries) {
        if (k.kind != Content::Kind::String)
          return fail_content_type(r, k, &k == &c.entries.front().first ? "a string key" : "a string");
        JsonValue value;
        if (!read_content(r, v, value)) return false;
        out.members.emplace_back(k.str, std::move(value));
      }
      sort_members(out.members);
      return true;
  }
  return false;
}

bool operator==(const JsonValue& a, const JsonValue& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case JsonValue::Kind::Null:
      return true;
    case JsonValue::Kind::Bool:
      return a.b == b.b;
    case JsonValue::Kind::UInt:
      return a.u == b.u;
    case JsonValue::Kind::Int:
      return a.i == b.i;
    case JsonValue::Kind::Float:
      return a.f == b.f;
    case JsonValue::Kind::String:
      return a.str == b.str;
    case JsonValue::Kind::Array:
      return a.items == b.items;
    case JsonValue::Kind::Object:
      return a.members == b.members;
  }
  return false;
}

}  // namespace zavlek::reading
