#include "reading/scalar_readers.h"

#include <type_traits>

#include "base/number_text.h"
#include "reading/quoted.h"

namespace zavlek::reading {

namespace {

std::string mismatch_message(std::string_view kind, std::string_view unexpected, std::string_view expected) {
  std::string m = "invalid ";
  m += kind;
  m += ": ";
  m += unexpected;
  m += ", expected ";
  m += expected;
  return m;
}

// "`{}`" around a number text.
template <class T>
void quote_number(const EventReader& r, std::string& out, T value) {
  append_quoted(r, out, [&](QuoteWriter& q) {
    std::string shown = "`";
    if constexpr (std::is_same_v<T, u128> || std::is_same_v<T, i128>)
      base::append_decimal(shown, value);
    else
      base::append_number_text(shown, value);
    shown += '`';
    q.text(shown);
  });
}

}  // namespace

std::string invalid_value_message(std::string_view unexpected, std::string_view expected) {
  return mismatch_message("value", unexpected, expected);
}

std::string invalid_type_message(std::string_view unexpected, std::string_view expected) {
  return mismatch_message("type", unexpected, expected);
}

void describe_bool(const EventReader& r, std::string& out, bool value) {
  out += "boolean ";
  append_quoted(r, out, [&](QuoteWriter& q) { q.text(value ? "`true`" : "`false`"); });
}

void describe_integer(const EventReader& r, std::string& out, std::uint64_t value) {
  out += "integer ";
  quote_number(r, out, value);
}

void describe_integer(const EventReader& r, std::string& out, std::int64_t value) {
  out += "integer ";
  quote_number(r, out, value);
}

void describe_integer(const EventReader& r, std::string& out, u128 value) {
  out += "integer ";
  quote_number(r, out, value);
  out += " as u128";
}

void describe_integer(const EventReader& r, std::string& out, i128 value) {
  out += "integer ";
  quote_number(r, out, value);
  out += " as i128";
}

void describe_float(const EventReader& r, std::string& out, double value) {
  out += "floating point ";
  append_quoted(r, out, [&](QuoteWriter& q) {
    std::string shown = "`";
    base::append_description_float(shown, value);
    shown += '`';
    q.text(shown);
  });
}

void describe_string(const EventReader& r, std::string& out, std::string_view text) {
  out += "string ";
  append_quoted(r, out, [&](QuoteWriter& q) { q.debug_quoted(text); });
}

bool describe_typed(const EventReader& r, const TypedScalar& t, std::string_view text, std::string& out) {
  using K = TypedScalar::Kind;
  switch (t.kind) {
    case K::Null:
      out += "unit value";
      return true;
    case K::Bool:
      describe_bool(r, out, t.b);
      return true;
    case K::UInt:
      describe_integer(r, out, t.u);
      return true;
    case K::Int:
      describe_integer(r, out, t.i);
      return true;
    case K::UInt128:
      describe_integer(r, out, t.big_u);
      return true;
    case K::Int128:
      describe_integer(r, out, t.big_i);
      return true;
    case K::Float:
      describe_float(r, out, t.f);
      return true;
    case K::String:
      describe_string(r, out, text);
      return true;
    case K::Invalid:
      return false;
  }
  return false;
}

bool fail_untyped_scalar(EventReader& r, const Event& e, const TypedScalar& t, std::string_view expected) {
  if (t.kind == TypedScalar::Kind::Invalid) {
    std::string shown;
    describe_string(r, shown, e.scalar());
    return r.fail_at(e, invalid_value_message(shown, t.expected));
  }
  std::string shown;
  describe_typed(r, t, e.scalar(), shown);
  return r.fail_at(e, invalid_type_message(shown, expected));
}

bool describe_unexpected(EventReader& r, const Event& e, std::string& out) {
  switch (e.kind) {
    case EventKind::SequenceStart:
      out += "sequence";
      return true;
    case EventKind::MappingStart:
      out += "map";
      return true;
    case EventKind::Scalar: {
      // Typed readers see no tagged value around a scalar: its own tag counts.
      TypedScalar t = type_scalar(e.scalar(), e.style, e.tag_kind, false);
      return describe_typed(r, t, e.scalar(), out) || fail_untyped_scalar(r, e, t, {});
    }
    default:
      // Aliases are followed before a node is judged; the empty-document
      // marker never gets this far.
      out += "alias";
      return true;
  }
}

bool fail_invalid_type(EventReader& r, const Event& e, std::string_view expected) {
  if (e.kind == EventKind::Empty) return r.fail(ReadError::end_of_stream());
  std::string shown;
  if (!describe_unexpected(r, e, shown)) return false;
  return r.fail_at(e, invalid_type_message(shown, expected));
}

namespace {

// Takes the next event, following aliases; `read` gets the resolved event.
template <class F>
bool with_node(EventReader& r, F&& read) {
  const Event* e = r.next();
  if (!e) return false;
  if (e->kind == EventKind::Alias) return r.follow(*e, [&] { return with_node(r, read); });
  return read(*e);
}

bool plain_or_tagged_literal(const Event& e, TagKind tag) {
  return e.style == ScalarStyle::Plain || (e.style == ScalarStyle::Literal && e.tag_kind == tag);
}

template <class T>
bool read_unsigned(EventReader& r, T& out, std::uint64_t max, std::string_view expected) {
  return with_node(r, [&](const Event& e) {
    std::uint64_t v = 0;
    bool overflow = false;
    if (e.kind == EventKind::Scalar && plain_or_tagged_literal(e, TagKind::Int) && parse_u64(e.scalar(), v, overflow)) {
      if (v > max) {
        std::string shown;
        describe_integer(r, shown, v);
        return r.fail_at(e, invalid_value_message(shown, expected));
      }
      out = static_cast<T>(v);
      return true;
    }
    return fail_invalid_type(r, e, expected);
  });
}

}  // namespace

bool read_string(EventReader& r, std::string_view& out) {
  return with_node(r, [&](const Event& e) {
    if (e.kind == EventKind::Scalar) {
      out = e.scalar();
      return true;
    }
    return fail_invalid_type(r, e, "a string");
  });
}

bool read_bool(EventReader& r, bool& out) {
  return with_node(r, [&](const Event& e) {
    if (e.kind == EventKind::Scalar && plain_or_tagged_literal(e, TagKind::Bool) && parse_bool_word(e.scalar(), out))
      return true;
    return fail_invalid_type(r, e, "a boolean");
  });
}

bool read_u32(EventReader& r, std::uint32_t& out) { return read_unsigned(r, out, 0xFFFFFFFFull, "u32"); }

bool read_u64(EventReader& r, std::uint64_t& out) { return read_unsigned(r, out, ~std::uint64_t{0}, "u64"); }

bool read_i64(EventReader& r, std::int64_t& out) {
  return with_node(r, [&](const Event& e) {
    bool overflow = false;
    if (e.kind == EventKind::Scalar && plain_or_tagged_literal(e, TagKind::Int) && parse_i64(e.scalar(), out, overflow))
      return true;
    return fail_invalid_type(r, e, "i64");
  });
}

bool read_f64(EventReader& r, double& out) {
  return with_node(r, [&](const Event& e) {
    if (e.kind == EventKind::Scalar && plain_or_tagged_literal(e, TagKind::Float) && parse_float(e.scalar(), out))
      return true;
    return fail_invalid_type(r, e, "f64");
  });
}

NullTest test_null_at(EventReader& r, const Event& e) {
  if (e.kind == EventKind::Empty) return NullTest::Null;
  if (e.kind != EventKind::Scalar || e.style != ScalarStyle::Plain) return NullTest::Present;
  std::string_view s = e.scalar();
  bool spelled_null = is_null_word(s);
  if (e.tag_kind == TagKind::None) return s.empty() || spelled_null ? NullTest::Null : NullTest::Present;
  if (e.tag_kind != TagKind::Null) return NullTest::Present;
  if (spelled_null) return NullTest::Null;
  std::string shown;
  describe_string(r, shown, s);
  r.fail_at(e, invalid_value_message(shown, "null"));
  return NullTest::Failed;
}

}  // namespace zavlek::reading
