// How each type of the model is read from YAML and written through the
// writer protocol. Every record field is read and written by the codec of its
// declared type, so no record spells out its own reading or writing.
//
// A codec `Codec<T>` offers:
//   static constexpr std::string_view hint;   // the writer hint: a model
//                                             // type's own name, else empty
//   static bool read(reading::EventReader&, T&);
//   template <class W> static bool write(W&, const T&, std::string_view hint);
// and, for types that can be read from a buffered node,
//   static bool read_content(reading::EventReader&, const reading::Content&, T&);
// (the reader is used only for its error slot and arena).
//
// A codec whose values hold records says what they hold, so that a writer
// can be told beforehand where records are (the Python module makes the
// Objects of a document from its JSON text that way): a record's codec
// names it (`using RecordOf = R`), an optional value's codec the codec of
// its element (`OptionalOf`), a list's or set's the codec of its elements
// (`ElementsOf`), a map's the codec of its values (`ValuesOf`), and a codec
// that writes one of several records names them all (`RecordsOf`, a
// std::tuple). A codec that declares none of these writes plain values.
//
// A record's flattened part (models/record.h), whose entries stand in the
// record's own mapping, is read and written by `FlatCodec<T>`:
//   static bool read(reading::EventReader&, CollectedEntries&, T&);
//   static std::size_t size(const T&);                  // entries written
//   template <class W, class Key> static bool write(W&, const T&, Key&& key);
// `write` calls `key(text)` before each entry's value. A part whose keys are
// known from its type (a flattened record) lists them too:
//   static constexpr std::array<std::string_view, N> keys;
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "models/ordered.h"
#include "models/writer.h"
#include "reading/collections.h"
#include "reading/content.h"
#include "reading/event_reader.h"
#include "reading/scalar_readers.h"
#include "reading/yaml_value.h"

namespace zavlek::models {

// Texts of a loaded tree borrow from the input or from the document's arena.
using Text = std::string_view;

template <class T, class = void>
struct Codec;

// The keys a record's mapping holds outside its field table, each with its
// value buffered, in text order: what its flattened part is read from.
using CollectedEntries = std::vector<std::pair<Text, reading::Content>>;

template <class T, class = void>
struct FlatCodec;

// Writes any value through its codec.
template <class W, class T>
bool write(W& w, const T& value, std::string_view hint = {}) {
  return Codec<T>::write(w, value, hint);
}

// --- scalars ----------------------------------------------------------------

namespace detail {

using reading::Content;

// A buffered integer, range-checked; out-of-range values (negative ones too)
// give "invalid value".
template <class T>
bool content_integer(reading::EventReader& r, const Content& c, T& out, std::string_view expected) {
  bool fits = false;
  if (c.kind == Content::Kind::UInt) {
    fits = c.u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (fits) out = static_cast<T>(c.u);
  } else if (c.kind == Content::Kind::Int) {
    fits = std::numeric_limits<T>::is_signed;
    if (fits) out = static_cast<T>(c.i);
  } else {
    return reading::fail_content_type(r, c, expected);
  }
  if (fits) return true;
  std::string shown;
  if (c.kind == Content::Kind::UInt)
    reading::describe_integer(r, shown, c.u);
  else
    reading::describe_integer(r, shown, c.i);
  return r.fail(reading::invalid_value_message(shown, expected));
}

}  // namespace detail

template <>
struct Codec<Text> {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, Text& out) { return reading::read_string(r, out); }
  static bool read_content(reading::EventReader& r, const reading::Content& c, Text& out) {
    if (c.kind != reading::Content::Kind::String) return reading::fail_content_type(r, c, "a string");
    out = c.str;
    return true;
  }
  template <class W>
  static bool write(W& w, const Text& v, std::string_view) {
    return w.str(v);
  }
};

template <>
struct Codec<bool> {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, bool& out) { return reading::read_bool(r, out); }
  static bool read_content(reading::EventReader& r, const reading::Content& c, bool& out) {
    if (c.kind != reading::Content::Kind::Bool) return reading::fail_content_type(r, c, "a boolean");
    out = c.b;
    return true;
  }
  template <class W>
  static bool write(W& w, const bool& v, std::string_view) {
    return w.boolean(v);
  }
};

template <>
struct Codec<std::uint32_t> {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, std::uint32_t& out) { return reading::read_u32(r, out); }
  static bool read_content(reading::EventReader& r, const reading::Content& c, std::uint32_t& out) {
    return detail::content_integer(r, c, out, "u32");
  }
  template <class W>
  static bool write(W& w, const std::uint32_t& v, std::string_view) {
    return w.u64(v);
  }
};

template <>
struct Codec<std::uint64_t> {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, std::uint64_t& out) { return reading::read_u64(r, out); }
  static bool read_content(reading::EventReader& r, const reading::Content& c, std::uint64_t& out) {
    return detail::content_integer(r, c, out, "u64");
  }
  template <class W>
  static bool write(W& w, const std::uint64_t& v, std::string_view) {
    return w.u64(v);
  }
};

template <>
struct Codec<std::int64_t> {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, std::int64_t& out) { return reading::read_i64(r, out); }
  static bool read_content(reading::EventReader& r, const reading::Content& c, std::int64_t& out) {
    return detail::content_integer(r, c, out, "i64");
  }
  template <class W>
  static bool write(W& w, const std::int64_t& v, std::string_view) {
    return w.i64(v);
  }
};

template <>
struct Codec<double> {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, double& out) { return reading::read_f64(r, out); }
  static bool read_content(reading::EventReader& r, const reading::Content& c, double& out) {
    switch (c.kind) {
      case reading::Content::Kind::Float:
        out = c.f;
        return true;
      case reading::Content::Kind::UInt:
        out = static_cast<double>(c.u);
        return true;
      case reading::Content::Kind::Int:
        out = static_cast<double>(c.i);
        return true;
      default:
        return reading::fail_content_type(r, c, "f64");
    }
  }
  template <class W>
  static bool write(W& w, const double& v, std::string_view) {
    return w.f64(v);
  }
};

// Any node, read generically. Never written: values of this type are
// converted to texts before they reach a record.
template <>
struct Codec<reading::YamlValue> {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, reading::YamlValue& out) { return reading::YamlValue::read(r, out); }
  static bool read_content(reading::EventReader&, const reading::Content& c, reading::YamlValue& out) {
    out = reading::to_yaml_value(c);
    return true;
  }
};

// --- optional ---------------------------------------------------------------

// An optional value whose element is read and written by codec `C`.
template <class T, class C = Codec<T>>
struct OptionalCodec {
  static constexpr std::string_view hint{};
  using OptionalOf = C;
  static bool read(reading::EventReader& r, std::optional<T>& out) {
    bool present = false;
    return reading::read_optional(r, present, [&] {
      T v{};
      if (!C::read(r, v)) return false;
      out = std::move(v);
      return true;
    });
  }
  static bool read_content(reading::EventReader& r, const reading::Content& c, std::optional<T>& out) {
    if (c.kind == reading::Content::Kind::Unit) return true;
    T v{};
    if (!C::read_content(r, c, v)) return false;
    out = std::move(v);
    return true;
  }
  template <class W>
  static bool write(W& w, const std::optional<T>& v, std::string_view) {
    if (!v) return w.null();
    return C::write(w, *v, C::hint);
  }
};

template <class T>
struct Codec<std::optional<T>> : OptionalCodec<T> {};

// --- sequences --------------------------------------------------------------

namespace detail {

// Reads a sequence node (or an empty value, as an empty sequence): calls
// `element(index)` with the cursor at each element and the element's path.
template <class F>
bool read_sequence(reading::EventReader& r, F&& element) {
  using reading::EventKind;
  const reading::Event* e = r.next();
  if (!e) return false;
  // Forwarded: the anchored node is read by this same instance, not by one
  // more compiled for an lvalue `element`.
  if (e->kind == EventKind::Alias) return r.follow(*e, [&] { return read_sequence(r, std::forward<F>(element)); });
  if (e->is_empty_value()) return true;
  if (e->kind != EventKind::SequenceStart) return reading::fail_invalid_type(r, *e, "a sequence");
  return reading::read_sequence_items(r, *e, element);
}

template <class C, class Container>
bool write_sequence(auto& w, const Container& items) {
  if (!w.begin_seq(items.size())) return false;
  for (const auto& item : items) {
    if (!w.element() || !C::write(w, item, {})) return false;
  }
  return w.end_seq();
}

}  // namespace detail

template <class T, class C = Codec<T>>
struct ListCodec {
  static constexpr std::string_view hint{};
  using ElementsOf = C;
  static bool read(reading::EventReader& r, std::vector<T>& out) {
    out.clear();  // a read value replaces the member's default, however long
    return detail::read_sequence(r, [&](std::size_t) {
      T v{};
      if (!C::read(r, v)) return false;
      out.push_back(std::move(v));
      return true;
    });
  }
  static bool read_content(reading::EventReader& r, const reading::Content& c, std::vector<T>& out) {
    if (c.kind != reading::Content::Kind::Seq) return reading::fail_content_type(r, c, "a sequence");
    out.clear();
    out.reserve(c.items.size());
    for (const auto& item : c.items) {
      T v{};
      if (!C::read_content(r, item, v)) return false;
      out.push_back(std::move(v));
    }
    return true;
  }
  template <class W>
  static bool write(W& w, const std::vector<T>& v, std::string_view) {
    return detail::write_sequence<C>(w, v);
  }
};

template <class T>
struct Codec<std::vector<T>> : ListCodec<T> {};

template <class T, class Id = Identity<T>, class C = Codec<T>>
struct SetCodec {
  static constexpr std::string_view hint{};
  using ElementsOf = C;
  static bool read(reading::EventReader& r, OrderedSet<T, Id>& out) {
    return detail::read_sequence(r, [&](std::size_t) {
      T v{};
      if (!C::read(r, v)) return false;
      out.insert(std::move(v));
      return true;
    });
  }
  static bool read_content(reading::EventReader& r, const reading::Content& c, OrderedSet<T, Id>& out) {
    if (c.kind != reading::Content::Kind::Seq) return reading::fail_content_type(r, c, "a sequence");
    for (const auto& item : c.items) {
      T v{};
      if (!C::read_content(r, item, v)) return false;
      out.insert(std::move(v));
    }
    return true;
  }
  template <class W>
  static bool write(W& w, const OrderedSet<T, Id>& v, std::string_view) {
    return detail::write_sequence<C>(w, v);
  }
};

template <class T, class Id>
struct Codec<OrderedSet<T, Id>> : SetCodec<T, Id> {};

// --- maps -------------------------------------------------------------------

namespace detail {

// The text of a key as the writers show it: a text key itself, any other
// key (an identifier) its text form.
template <class K>
std::string_view key_text(const K& k) {
  if constexpr (std::is_same_v<K, Text>)
    return k;
  else
    return k.text();
}

// Reads a mapping node (or an empty value, as an empty mapping) whose keys
// are read by `KC` and values by `entry(key)`, with the value's path.
template <class K, class KC, class F>
bool read_mapping(reading::EventReader& r, F&& entry) {
  using reading::EventKind;
  const reading::Event* e = r.next();
  if (!e) return false;
  if (e->kind == EventKind::Alias)  // forwarded, as in read_sequence
    return r.follow(*e, [&] { return read_mapping<K, KC>(r, std::forward<F>(entry)); });
  if (e->is_empty_value()) return true;
  if (e->kind != EventKind::MappingStart) return reading::fail_invalid_type(r, *e, "a map");
  K key{};
  return reading::read_mapping_entries(
      r, *e, [&](const reading::Event&) { return KC::read(r, key); }, [&] { return entry(std::move(key)); });
}

}  // namespace detail

template <class K, class V, class Id = Identity<K>, class KC = Codec<K>, class VC = Codec<V>>
struct MapCodec {
  static constexpr std::string_view hint{};
  using ValuesOf = VC;
  using Map = OrderedMap<K, V, Id>;
  static bool read(reading::EventReader& r, Map& out) {
    return detail::read_mapping<K, KC>(r, [&](K key) {
      V v{};
      if (!VC::read(r, v)) return false;
      out.insert_or_assign(std::move(key), std::move(v));
      return true;
    });
  }
  static bool read_content(reading::EventReader& r, const reading::Content& c, Map& out) {
    if (c.kind != reading::Content::Kind::Map) return reading::fail_content_type(r, c, "a map");
    for (const auto& [kc, vc] : c.entries) {
      K key{};
      if (!KC::read_content(r, kc, key)) return false;
      V v{};
      if (!VC::read_content(r, vc, v)) return false;
      out.insert_or_assign(std::move(key), std::move(v));
    }
    return true;
  }
  template <class W>
  static bool write(W& w, const Map& m, std::string_view) {
    if (!w.begin_map({}, m.size())) return false;
    for (const auto& [k, v] : m) {
      if (!w.key(detail::key_text(k)) || !VC::write(w, v, {})) return false;
    }
    return w.end_map();
  }
};

template <class K, class V, class Id>
struct Codec<OrderedMap<K, V, Id>> : MapCodec<K, V, Id> {};

}  // namespace zavlek::models
