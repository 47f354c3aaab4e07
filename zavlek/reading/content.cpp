#include "reading/content.h"

#include "reading/collections.h"
#include "reading/scalar_readers.h"

namespace zavlek::reading {
namespace {

constexpr const char* kTaggedContent = "untagged and internally tagged enums do not support enum input";

bool read_content(EventReader& r, Content& out);

bool read_collection(EventReader& r, const Event& start, Content& out) {
  if (start.kind == EventKind::SequenceStart) {
    out.kind = Content::Kind::Seq;
    return read_sequence_items(r, start, [&](std::size_t) { return read_content(r, out.items.emplace_back()); });
  }
  out.kind = Content::Kind::Map;
  return read_mapping_entries(
      r, start, [&](const Event&) { return read_content(r, out.entries.emplace_back().first); },
      [&] { return read_content(r, out.entries.back().second); });
}

bool read_content(EventReader& r, Content& out) {
  bool result;
  const Event* e = begin_any_node(r, out, result, read_content);
  if (!e) return result;
  if (e->tag_kind == TagKind::Local) return r.fail_at(*e, kTaggedContent);
  if (e->kind != EventKind::Scalar) return read_collection(r, *e, out);
  TypedScalar t = type_scalar(e->scalar(), e->style, e->tag_kind, false);
  return scalar_content(t, e->scalar(), out) || fail_untyped_scalar(r, *e, t, "any value");
}

}  // namespace

bool Content::read(EventReader& r, Content& out) { return read_content(r, out); }

bool scalar_content(const TypedScalar& t, std::string_view text, Content& out) {
  using K = TypedScalar::Kind;
  out = Content{};
  switch (t.kind) {
    case K::Null:
      return true;
    case K::Bool:
      out.kind = Content::Kind::Bool;
      out.b = t.b;
      return true;
    case K::UInt:
      out.kind = Content::Kind::UInt;
      out.u = t.u;
      return true;
    case K::Int:
      out.kind = Content::Kind::Int;
      out.i = t.i;
      return true;
    case K::Float:
      out.kind = Content::Kind::Float;
      out.f = t.f;
      return true;
    case K::String:
      out.kind = Content::Kind::String;
      out.str = text;
      return true;
    default:
      return false;
  }
}

void describe(const EventReader& r, const Content& c, std::string& out) {
  // A scalar is described as the typing that gave it.
  using K = TypedScalar::Kind;
  TypedScalar t;
  switch (c.kind) {
    case Content::Kind::Unit:
      t.kind = K::Null;
      break;
    case Content::Kind::Bool:
      t.kind = K::Bool;
      t.b = c.b;
      break;
    case Content::Kind::UInt:
      t.kind = K::UInt;
      t.u = c.u;
      break;
    case Content::Kind::Int:
      t.kind = K::Int;
      t.i = c.i;
      break;
    case Content::Kind::Float:
      t.kind = K::Float;
      t.f = c.f;
      break;
    case Content::Kind::String:
      t.kind = K::String;
      break;
    case Content::Kind::Seq:
      out += "sequence";
      return;
    case Content::Kind::Map:
      out += "map";
      return;
  }
  describe_typed(r, t, c.str, out);
}

bool fail_content_type(EventReader& r, const Content& c, std::string_view expected) {
  std::string shown;
  describe(r, c, shown);
  return r.fail(invalid_type_message(shown, expected));
}

YamlValue to_yaml_value(const Content& c) {
  switch (c.kind) {
    case Content::Kind::Unit:
      return YamlValue::null();
    case Content::Kind::Bool:
      return YamlValue::boolean(c.b);
    case Content::Kind::UInt:
      return YamlValue::unsigned_number(c.u);
    case Content::Kind::Int:
      return YamlValue::signed_number(c.i);
    case Content::Kind::Float:
      return YamlValue::float_number(c.f);
    case Content::Kind::String:
      return YamlValue::string(c.str);
    case Content::Kind::Seq: {
      YamlValue v;
      v.kind = YamlValue::Kind::Sequence;
      for (const auto& item : c.items) v.items.push_back(to_yaml_value(item));
      return v;
    }
    case Content::Kind::Map: {
      YamlValue v;
      v.kind = YamlValue::Kind::Mapping;
      for (const auto& [k, x] : c.entries) v.entries.emplace_back(to_yaml_value(k), to_yaml_value(x));
      return v;
    }
  }
  return {};
}

}  // namespace zavlek::reading
