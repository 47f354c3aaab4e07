// Records: one field table per record type, and the generic code that reads
// a record from a YAML mapping and writes it through the writer protocol.
//
// A record type R declares
//   static constexpr std::string_view kName;              // "LicenseCategory"
//   static constexpr UnknownKeyPolicy kUnknownKeys;
//   static constexpr auto fields() { return std::tuple{Field<&R::a>{"a", Required}, ...}; }
// Field order is the order of the accepted keys, of the missing-field check
// and of output. Defaulted fields take their defaults from R's member
// initializers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "models/codec.h"

namespace zavlek::models {

enum class FieldPresence : std::uint8_t { Required, Optional, Defaulted };
inline constexpr FieldPresence Required = FieldPresence::Required;
inline constexpr FieldPresence Optional = FieldPresence::Optional;
inline constexpr FieldPresence Defaulted = FieldPresence::Defaulted;

// What a record does with a key outside its table: fail, skip the value, or
// keep the key with its value buffered for a flattened part (the record then
// defines `bool read_collected(reading::EventReader&, CollectedEntries&)`,
// called once the mapping has ended and its own fields are settled).
enum class UnknownKeyPolicy : std::uint8_t { Reject, Skip, Collect };

using CollectedEntries = std::vector<std::pair<Text, reading::Content>>;

template <class M>
struct member_traits;
template <class R, class T>
struct member_traits<T R::*> {
  using record = R;
  using type = T;
};

// One field of a table: its key, its presence, and the codec that reads and
// writes the member (the member type's own codec unless another is named).
template <auto Member, class C = Codec<typename member_traits<decltype(Member)>::type>>
struct Field {
  using Record = typename member_traits<decltype(Member)>::record;
  using Type = typename member_traits<decltype(Member)>::type;
  using FieldCodec = C;
  static constexpr auto member = Member;

  std::string_view key;
  FieldPresence presence;
};

template <class T, class = void>
struct is_record : std::false_type {};
template <class T>
struct is_record<T, std::void_t<decltype(T::fields()), decltype(T::kName)>> : std::true_type {};

template <class R>
inline constexpr std::size_t field_count = std::tuple_size_v<decltype(R::fields())>;

template <class R>
inline constexpr auto record_keys = [] {
  constexpr auto table = R::fields();
  return std::apply([](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.key...}; },
                    table);
}();

template <class R>
inline const RecordInfo record_info{R::kName, record_keys<R>.data(), record_keys<R>.size()};

namespace detail {

std::string unknown_field_message(std::string_view key, const std::string_view* keys, std::size_t n);
std::string missing_field_message(std::string_view key);
std::string duplicate_field_message(std::string_view key);

// Reads a mapping key: a scalar (or an alias to one) gives its text. A key
// that is a sequence or a mapping fails at the key with the expectation
// `expected`. `scalar_event` tells whether the key was a scalar event itself
// (an alias key gives the path element "?"). `key_event` is the event whose
// position an unknown key reports.
bool read_key(reading::EventReader& r, std::string_view expected, std::string_view& key,
              bool& scalar_event, const reading::Event*& key_event);

template <class R, std::size_t... I>
bool read_field_at(reading::EventReader& r, R& out, std::size_t index, std::index_sequence<I...>) {
  constexpr auto table = R::fields();
  bool ok = false;
  static_cast<void>(
      ((index == I ? (ok = std::tuple_element_t<I, decltype(table)>::FieldCodec::read(
                          r, out.*(std::tuple_element_t<I, decltype(table)>::member)),
                      true)
                   : false) ||
       ...));
  return ok;
}

template <class R>
std::size_t find_key(std::string_view key) {
  const auto& keys = record_keys<R>;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i].size() == key.size() && std::memcmp(keys[i].data(), key.data(), key.size()) == 0)
      return i;
  return keys.size();
}

template <class R>
bool check_missing(reading::EventReader& r, std::uint64_t seen) {
  constexpr auto table = R::fields();
  bool ok = true;
  std::apply(
      [&](const auto&... f) {
        std::size_t i = 0;
        ((ok && f.presence == FieldPresence::Required && !(seen & (std::uint64_t{1} << i))
              ? (ok = r.fail(missing_field_message(f.key)), 0)
              : 0,
          ++i),
         ...);
      },
      table);
  return ok;
}

}  // namespace detail

// The direct record reader.
template <class R>
bool read_record(reading::EventReader& r, R& out) {
  using reading::EventKind;
  static_assert(field_count<R> <= 64, "a record holds at most 64 fields");
  const reading::Event* e = r.next();
  if (!e) return false;
  if (e->kind == EventKind::Alias) return r.follow(*e, [&] { return read_record(r, out); });
  const reading::Event& start = *e;
  std::uint64_t seen = 0;
  if (start.is_empty_value()) {
    // An empty value reads as a mapping without entries.
    if (!detail::check_missing<R>(r, seen)) return r.attach(start);
    if constexpr (R::kUnknownKeys == UnknownKeyPolicy::Collect) {
      CollectedEntries none;
      if (!out.read_collected(r, none)) return r.attach(start);
    }
    return true;
  }
  if (start.kind != EventKind::MappingStart) {
    std::string expected = "struct ";
    expected += R::kName;
    return reading::fail_invalid_type(r, start, expected);
  }
  if (!r.enter(start)) return false;
  [[maybe_unused]] CollectedEntries collected;
  for (;;) {
    bool end = false;
    if (!r.at(EventKind::MappingEnd, end)) return r.attach(start);
    if (end) break;
    std::string_view key;
    bool scalar_key = false;
    const reading::Event* key_event = nullptr;
    if (!detail::read_key(r, "field identifier", key, scalar_key, key_event)) return r.attach(start);
    std::size_t index = detail::find_key<R>(key);
    if (index == field_count<R>) {
      if constexpr (R::kUnknownKeys == UnknownKeyPolicy::Reject) {
        r.fail_at(*key_event,
                  detail::unknown_field_message(key, record_keys<R>.data(), field_count<R>));
        return false;
      } else if constexpr (R::kUnknownKeys == UnknownKeyPolicy::Skip) {
        if (!r.skip()) return false;
        continue;
      } else {
        // Kept, value buffered, for the record's flattened part.
        reading::ReadPath p =
            scalar_key ? reading::ReadPath::map(r.path(), key) : reading::ReadPath::unknown(r.path());
        reading::Content value;
        bool ok;
        {
          reading::EventReader::PathScope scope(r, p);
          ok = reading::Content::read(r, value);
        }
        if (!ok) return r.attach(start);
        collected.emplace_back(key, std::move(value));
        continue;
      }
    }
    std::uint64_t bit = std::uint64_t{1} << index;
    if (seen & bit) {
      r.fail(detail::duplicate_field_message(key));
      return r.attach(start);
    }
    seen |= bit;
    reading::ReadPath p =
        scalar_key ? reading::ReadPath::map(r.path(), key) : reading::ReadPath::unknown(r.path());
    bool ok;
    {
      reading::EventReader::PathScope scope(r, p);
      ok = detail::read_field_at(r, out, index, std::make_index_sequence<field_count<R>>{});
    }
    if (!ok) return r.attach(start);
  }
  if (!detail::check_missing<R>(r, seen)) return r.attach(start);
  if constexpr (R::kUnknownKeys == UnknownKeyPolicy::Collect) {
    if (!out.read_collected(r, collected)) return r.attach(start);
  }
  r.leave();
  return true;
}

namespace detail {

std::string invalid_length_message(std::size_t length, std::string_view expected);

template <class R, std::size_t... I>
bool read_field_content_at(reading::EventReader& r, const reading::Content& c, R& out,
                           std::size_t index, std::index_sequence<I...>) {
  constexpr auto table = R::fields();
  bool ok = false;
  static_cast<void>(
      ((index == I ? (ok = std::tuple_element_t<I, decltype(table)>::FieldCodec::read_content(
                          r, c, out.*(std::tuple_element_t<I, decltype(table)>::member)),
                      true)
                   : false) ||
       ...));
  return ok;
}

template <class R>
constexpr FieldPresence presence_of(std::size_t index) {
  constexpr auto table = R::fields();
  FieldPresence p = FieldPresence::Defaulted;
  std::size_t i = 0;
  std::apply([&](const auto&... f) { ((i++ == index ? (p = f.presence, 0) : 0), ...); }, table);
  return p;
}

}  // namespace detail

// Reads a record from a buffered node: a mapping whose keys are field names
// (or field positions as integers), or a sequence of the fields in
// declaration order. Errors carry no position; the directly read mapping or
// sequence around the buffer gives them one.
template <class R>
bool read_record_content(reading::EventReader& r, const reading::Content& c, R& out) {
  using reading::Content;
  // A record with a flattened part takes it from its own mapping's extra
  // keys; read from a buffer, that part would be lost without a word.
  static_assert(R::kUnknownKeys != UnknownKeyPolicy::Collect, "records with a flattened part are read directly");
  constexpr std::size_t n = field_count<R>;
  auto struct_name = [] {
    std::string s = "struct ";
    s += R::kName;
    return s;
  };
  if (c.kind == Content::Kind::Seq) {
    std::size_t len = c.items.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i < len) {
        if (!detail::read_field_content_at(r, c.items[i], out, i, std::make_index_sequence<n>{}))
          return false;
      } else if (detail::presence_of<R>(i) == FieldPresence::Required) {
        return r.fail(detail::invalid_length_message(
            i, struct_name() + " with " + std::to_string(n) + (n == 1 ? " element" : " elements")));
      }
    }
    if (len > n)
      return r.fail(detail::invalid_length_message(
          len, std::to_string(n) + (n == 1 ? " element in sequence" : " elements in sequence")));
    return true;
  }
  if (c.kind != Content::Kind::Map) return reading::fail_content_type(r, c, struct_name());
  std::uint64_t seen = 0;
  for (const auto& [key, value] : c.entries) {
    std::size_t index = n;
    std::string_view name;
    if (key.kind == Content::Kind::String) {
      name = key.str;
      index = detail::find_key<R>(key.str);
    } else if (key.kind == Content::Kind::UInt) {
      if (key.u < n) {
        index = static_cast<std::size_t>(key.u);
        name = record_keys<R>[index];
      }
    } else {
      return reading::fail_content_type(r, key, "field identifier");
    }
    if (index == n) {
      if constexpr (R::kUnknownKeys == UnknownKeyPolicy::Reject) {
        std::string shown = key.kind == Content::Kind::String ? std::string(key.str) : std::to_string(key.u);
        return r.fail(detail::unknown_field_message(shown, record_keys<R>.data(), n));
      }
      continue;
    }
    std::uint64_t bit = std::uint64_t{1} << index;
    if (seen & bit) return r.fail(detail::duplicate_field_message(record_keys<R>[index]));
    seen |= bit;
    if (!detail::read_field_content_at(r, value, out, index, std::make_index_sequence<n>{})) return false;
  }
  return detail::check_missing<R>(r, seen);
}

// Writes every field in declaration order.
template <class W, class R>
bool write_record(W& w, const R& v) {
  const RecordInfo& info = record_info<R>;
  if (!w.begin_struct(info)) return false;
  constexpr auto table = R::fields();
  bool ok = true;
  std::size_t i = 0;
  std::apply(
      [&](const auto&... f) {
        ((ok = ok && w.field(info, i++) &&
               std::decay_t<decltype(f)>::FieldCodec::write(
                   w, v.*(std::decay_t<decltype(f)>::member),
                   std::decay_t<decltype(f)>::FieldCodec::hint)),
         ...);
      },
      table);
  return ok && w.end_struct(info);
}

template <class R>
struct Codec<R, std::enable_if_t<is_record<R>::value>> {
  static constexpr std::string_view hint = R::kName;
  static bool read(reading::EventReader& r, R& out) { return read_record(r, out); }
  static bool read_content(reading::EventReader& r, const reading::Content& c, R& out) {
    return read_record_content(r, c, out);
  }
  template <class W>
  static bool write(W& w, const R& v, std::string_view hint) {
    // Map-shaped records (the runs) write themselves as maps named by the
    // hint their holder gives.
    if constexpr (requires { R::write_map(w, v, hint); })
      return R::write_map(w, v, hint);
    else
      return write_record(w, v);
  }
};

}  // namespace zavlek::models
