// Records: one field table per record type, and the generic code that reads
// a record from a YAML mapping and writes it through the writer protocol.
//
// A record type R declares
//   static constexpr std::string_view kName;              // "LicenseCategory"
//   static constexpr UnknownKeyPolicy kUnknownKeys;
//   static constexpr auto fields() { return Fields{Field<&R::a>{"a", Required}, ...}; }
// Field order is the order of the accepted keys, of the missing-field check
// and of output. Defaulted fields take their defaults from R's member
// initializers. Each key is its member's name and kName is R's own name
// (checked): a key that cannot be, such as a C++ keyword, is written with
// the member's field as `Field<&R::class_>{"class", Required, Renamed}`.
//
// A record that keeps data outside its own keys names it in its table as one
// entry, `Flattened<&R::part>{}`, placed where the part's entries are
// written (a run's header first). Such a record collects the keys its table
// does not list (it declares no kUnknownKeys), and is written as a map.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "models/codec.h"
#include "models/fields.h"
#include "models/names.h"
#include "models/value.h"

namespace zavlek::models {

enum class FieldPresence : std::uint8_t { Required, Optional, Defaulted };
inline constexpr FieldPresence Required = FieldPresence::Required;
inline constexpr FieldPresence Optional = FieldPresence::Optional;
inline constexpr FieldPresence Defaulted = FieldPresence::Defaulted;

// Whether a key is its member's name, or another name given on purpose.
enum class KeyName : std::uint8_t { Member, Renamed };
inline constexpr KeyName Renamed = KeyName::Renamed;

// What a record does with a key outside its table: fail, skip the value, or
// keep the key with its value buffered for the record's flattened part,
// which reads what was kept once the mapping has ended and the own fields
// are settled. Collect is implied by a flattened part, and only by one.
enum class UnknownKeyPolicy : std::uint8_t { Reject, Skip, Collect };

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
  KeyName name = KeyName::Member;
};

// The flattened part of a record, read and written by the part codec `P`
// (models/codec.h): a record's fields (a run's header), or a free-form
// object of every collected key (a scan storage's settings).
template <auto Member, class P = FlatCodec<typename member_traits<decltype(Member)>::type>>
struct Flattened {
  using PartCodec = P;
  static constexpr auto member = Member;
};

template <class E>
inline constexpr bool is_flattened = false;
template <auto Member, class P>
inline constexpr bool is_flattened<Flattened<Member, P>> = true;

template <class T, class = void>
struct is_record : std::false_type {};
template <class T>
struct is_record<T, std::void_t<decltype(T::fields()), decltype(T::kName)>> : std::true_type {};

// Records whose values may be credentials (the storage settings) declare
//   static constexpr bool kRedacted = true;
// Messages made while one is read, or a field that holds one (optional, in a
// list or as a map value), quote no input values (reading/quoted.h).
template <class T>
constexpr bool redacts_values() {
  if constexpr (requires { T::kRedacted; })
    return T::kRedacted;
  else if constexpr (requires { typename T::mapped_type; })
    return redacts_values<typename T::mapped_type>();
  else if constexpr (requires { typename T::value_type; })
    return redacts_values<typename T::value_type>();
  else
    return false;
}

// --- walking the table --------------------------------------------------------

// The table, made once per record type.
template <class R>
inline constexpr auto table_of = R::fields();

namespace detail {

template <std::size_t N>
constexpr std::size_t first_flattened(const std::array<bool, N>& flat) {
  std::size_t i = 0;
  while (i < N && !flat[i]) ++i;
  return i;
}

template <std::size_t Own, std::size_t N>
constexpr std::array<std::size_t, Own> own_positions(const std::array<bool, N>& flat) {
  std::array<std::size_t, Own> at{};
  for (std::size_t i = 0, n = 0; i < N; ++i)
    if (!flat[i]) at[n++] = i;
  return at;
}

}  // namespace detail

// What a table's entry types tell: how many entries and flattened parts it
// has, where the part stands (`entries` without one) and where each own
// field does.
template <class Table>
struct table_shape;
template <class... E>
struct table_shape<Fields<E...>> {
  static constexpr std::size_t entries = sizeof...(E);
  static constexpr std::size_t flattened = (std::size_t{0} + ... + std::size_t(is_flattened<E> ? 1 : 0));
  static constexpr std::size_t part = detail::first_flattened(std::array<bool, entries>{is_flattened<E>...});
  static constexpr auto own = detail::own_positions<entries - flattened>(std::array<bool, entries>{is_flattened<E>...});
};

template <class R>
using shape_of = table_shape<std::decay_t<decltype(R::fields())>>;

template <class R>
inline constexpr std::size_t field_count = shape_of<R>::entries - shape_of<R>::flattened;
template <class R>
inline constexpr std::size_t flattened_count = shape_of<R>::flattened;
template <class R>
inline constexpr bool has_flattened = flattened_count<R> != 0;

// The codec of the flattened part of R, which has one.
template <class R>
using part_codec = typename std::decay_t<decltype(get<shape_of<R>::part>(table_of<R>))>::PartCodec;

// Calls `f(entry)` for each entry of the table, fields and flattened part, in
// declaration order; stops at the first call that returns false.
template <class R, class F>
constexpr bool for_each_entry(F&& f) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) { return (f(get<I>(table_of<R>)) && ...); }
  (std::make_index_sequence<shape_of<R>::entries>{});
}

// Calls `f(part)` for the flattened part, if any, and returns its result.
template <class R, class F>
constexpr bool with_flattened(F&& f) {
  if constexpr (has_flattened<R>)
    return f(get<shape_of<R>::part>(table_of<R>));
  else
    return true;
}

// Calls `f(field, index)` for each own field in declaration order, `index`
// as a std::integral_constant; stops at the first call that returns false.
template <class R, class F>
constexpr bool for_each_field(F&& f) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (f(get<shape_of<R>::own[I]>(table_of<R>), std::integral_constant<std::size_t, I>{}) && ...);
  }
  (std::make_index_sequence<field_count<R>>{});
}

// Calls `f(field)` for the own field at `index` and returns its result
// (false for an index outside the table).
template <class R, class F>
bool with_field(std::size_t index, F&& f) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    bool ok = false;
    // Cast: with no fields (a record that keeps all its keys) the fold is
    // the bare `false`.
    static_cast<void>(((index == I ? (ok = f(get<shape_of<R>::own[I]>(table_of<R>)), true) : false) || ...));
    return ok;
  }
  (std::make_index_sequence<field_count<R>>{});
}

// The member a field stands for, and the codec that reads and writes it.
template <class F>
using field_codec = typename std::decay_t<F>::FieldCodec;
template <class F, class R>
decltype(auto) member_of(const F&, R& record) {
  return record.*(std::decay_t<F>::member);
}

// The keys of the own fields: what a mapping's keys are matched against.
template <class R>
inline constexpr auto record_keys = [] {
  std::array<std::string_view, field_count<R>> keys{};
  for_each_field<R>([&](const auto& f, auto i) {
    keys[i] = f.key;
    return true;
  });
  return keys;
}();

// Whether every key the record is written with is known from its table:
// true unless its flattened part's keys are known only once read.
template <class R>
inline constexpr bool keys_known = [] {
  if constexpr (has_flattened<R>) return requires {
      part_codec<R>::keys;
    };
  else
    return true;
}();

// The keys the record is written with, in order: the own fields' with the
// flattened part's in its place.
template <class R>
inline constexpr auto entry_keys = [] {
  if constexpr (!has_flattened<R>) {
    return record_keys<R>;
  } else {
    constexpr auto& part = part_codec<R>::keys;
    constexpr std::size_t before = shape_of<R>::part;  // own fields before the part
    std::array<std::string_view, field_count<R> + part.size()> keys{};
    std::size_t i = 0;
    for (std::size_t k = 0; k < before; ++k) keys[i++] = record_keys<R>[k];
    for (std::string_view key : part) keys[i++] = key;
    for (std::size_t k = before; k < field_count<R>; ++k) keys[i++] = record_keys<R>[k];
    return keys;
  }
}();

// What the record is read with, Collect when it has a flattened part.
template <class R>
inline constexpr UnknownKeyPolicy unknown_keys = [] {
  if constexpr (has_flattened<R>)
    return UnknownKeyPolicy::Collect;
  else
    return R::kUnknownKeys;
}();

template <class R>
constexpr FieldPresence presence_of(std::size_t index) {
  FieldPresence p = FieldPresence::Defaulted;
  for_each_field<R>([&](const auto& f, auto i) {
    if (i == index) p = f.presence;
    return true;
  });
  return p;
}

// --- checks of a table ------------------------------------------------------------

namespace detail {

template <class T>
struct is_std_optional : std::false_type {};
template <class T>
struct is_std_optional<std::optional<T>> : std::true_type {};

template <std::size_t N>
constexpr bool distinct(const std::array<std::string_view, N>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (keys[i] == keys[j]) return false;
  return true;
}

// Over every key the record is written with where they are known, so that
// a flattened part's keys never shadow an own field's.
template <class R>
constexpr bool keys_distinct() {
  if constexpr (keys_known<R>)
    return distinct(entry_keys<R>);
  else
    return distinct(record_keys<R>);
}

template <class R>
constexpr bool keys_name_members() {
  return for_each_field<R>([](const auto& f, auto) {
    return (f.key == member_name<std::decay_t<decltype(f)>::member>()) == (f.name == KeyName::Member);
  });
}

template <class R>
constexpr bool optional_fields_hold_optionals() {
  return for_each_field<R>([](const auto& f, auto) {
    return f.presence != FieldPresence::Optional || is_std_optional<typename std::decay_t<decltype(f)>::Type>::value;
  });
}

template <class R>
constexpr bool fields_have_readers() {
  return for_each_field<R>([](const auto& f, auto) {
    using F = std::decay_t<decltype(f)>;
    return requires(reading::EventReader & r, typename F::Type & v) {
      { F::FieldCodec::read(r, v) } -> std::same_as<bool>;
    };
  });
}

}  // namespace detail

// Mistakes in a field table, caught where the record is first read or
// written rather than as a misbehaving document.
template <class R>
consteval bool check_record() {
  static_assert(field_count<R> <= 64, "a record holds at most 64 fields");
  static_assert(detail::keys_distinct<R>(), "a record's keys are distinct");
  static_assert(detail::keys_name_members<R>(),
                "a field's key is its member's name, unless the field is marked Renamed and the key is another");
  static_assert(R::kName == detail::type_name<R>(), "a record's kName is its struct's name");
  static_assert(detail::optional_fields_hold_optionals<R>(),
                "a field marked Optional is a std::optional (Defaulted takes the member's initializer)");
  static_assert(detail::fields_have_readers<R>(), "every field's codec reads the field's type");
  static_assert(flattened_count<R> <= 1, "a table names at most one flattened part");
  constexpr bool declares_policy = requires { R::kUnknownKeys; };
  static_assert(!has_flattened<R> || !declares_policy,
                "a record with a flattened part collects the keys outside its table for that part; it declares "
                "no kUnknownKeys");
  static_assert(has_flattened<R> || declares_policy, "a record declares kUnknownKeys");
  if constexpr (declares_policy)
    static_assert(R::kUnknownKeys != UnknownKeyPolicy::Collect,
                  "kept keys go to a flattened part: name it in the table, Flattened<&R::part>{}");
  return true;
}

// The record as its writers see it: every key it is written with. Only for
// records whose keys are known from their tables.
template <class R>
inline const RecordInfo record_info{R::kName, entry_keys<R>.data(), entry_keys<R>.size()};

// --- value equality ------------------------------------------------------------

// Every entry of the table: the fields and the flattened part.
template <class R>
struct Value<R, std::enable_if_t<is_record<R>::value>> {
  static std::size_t hash(const R& v) {
    static const std::uint64_t name_hash = reading::seeded_hash(R::kName);
    std::uint64_t h = name_hash;
    for_each_entry<R>([&](const auto& e) {
      h = reading::hash_combine(h, value_hash(member_of(e, v)));
      return true;
    });
    return h;
  }
  static bool equal(const R& a, const R& b) {
    return for_each_entry<R>([&](const auto& e) { return value_equal(member_of(e, a), member_of(e, b)); });
  }
};

namespace detail {

std::string unknown_field_message(std::string_view key, const std::string_view* keys, std::size_t n);
std::string missing_field_message(std::string_view key);
std::string duplicate_field_message(std::string_view key);

// Reads a mapping key: a scalar (or an alias to one) gives its text. A key
// that is a sequence or a mapping fails at the key with the expectation
// `expected`. `scalar_event` tells whether the key was a scalar event itself
// (an alias key gives the path element "?"). `key_event` is the event whose
// position an unknown key reports.
bool read_key(reading::EventReader& r, std::string_view expected, std::string_view& key, bool& scalar_event,
              const reading::Event*& key_event);

// Runs `read()`, redacted when T's values are (see redacts_values).
template <class T, class F>
bool read_redacted_if(reading::EventReader& r, F&& read) {
  if constexpr (redacts_values<T>())
    return r.redacted(read);
  else
    return read();
}

template <class R>
bool read_field_at(reading::EventReader& r, R& out, std::size_t index) {
  return with_field<R>(index, [&](const auto& f) {
    return read_redacted_if<typename std::decay_t<decltype(f)>::Type>(
        r, [&] { return field_codec<decltype(f)>::read(r, member_of(f, out)); });
  });
}

template <class R>
bool read_field_content_at(reading::EventReader& r, const reading::Content& c, R& out, std::size_t index) {
  return with_field<R>(index, [&](const auto& f) {
    return read_redacted_if<typename std::decay_t<decltype(f)>::Type>(
        r, [&] { return field_codec<decltype(f)>::read_content(r, c, member_of(f, out)); });
  });
}

// Reads the flattened part from the kept keys, once the own fields are
// settled.
template <class R>
bool read_flattened(reading::EventReader& r, CollectedEntries& kept, R& out) {
  return with_flattened<R>(
      [&](const auto& part) { return std::decay_t<decltype(part)>::PartCodec::read(r, kept, member_of(part, out)); });
}

template <class R>
std::size_t find_key(std::string_view key) {
  const auto& keys = record_keys<R>;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i].size() == key.size() && std::memcmp(keys[i].data(), key.data(), key.size()) == 0) return i;
  return keys.size();
}

template <class R>
bool check_missing(reading::EventReader& r, std::uint64_t seen) {
  return for_each_field<R>([&](const auto& f, auto i) {
    if (f.presence == FieldPresence::Required && !(seen & (std::uint64_t{1} << i)))
      return r.fail(missing_field_message(f.key));
    return true;
  });
}

// A buffered entry's key matched against R's table: a text key by name, an
// integer key by position (the way buffered records select fields). On a
// match `index` is the field's, else field_count<R> with `shown` the key as
// an unknown-field message shows it.
template <class R>
bool match_key(reading::EventReader&, std::string_view key, std::size_t& index, std::string& shown) {
  index = find_key<R>(key);
  if (index == field_count<R>) shown = key;
  return true;
}

template <class R>
bool match_key(reading::EventReader& r, const reading::Content& key, std::size_t& index, std::string& shown) {
  using reading::Content;
  index = field_count<R>;
  if (key.kind == Content::Kind::String) return match_key<R>(r, key.str, index, shown);
  if (key.kind != Content::Kind::UInt) return reading::fail_content_type(r, key, "field identifier");
  if (key.u < field_count<R>)
    index = static_cast<std::size_t>(key.u);
  else
    shown = std::to_string(key.u);
  return true;
}

}  // namespace detail

// Reads a record's fields from buffered key/value entries (a buffered
// mapping, or the keys a run collected for its header). Errors have no
// position of their own.
template <class R, class Entries>
bool read_record_entries(reading::EventReader& r, const Entries& entries, R& out) {
  constexpr std::size_t n = field_count<R>;
  std::uint64_t seen = 0;
  std::string shown;
  for (const auto& [key, value] : entries) {
    std::size_t index = n;
    if (!detail::match_key<R>(r, key, index, shown)) return false;
    if (index == n) {
      if constexpr (unknown_keys<R> == UnknownKeyPolicy::Reject)
        return r.fail(detail::unknown_field_message(shown, record_keys<R>.data(), n));
      continue;
    }
    std::uint64_t bit = std::uint64_t{1} << index;
    if (seen & bit) return r.fail(detail::duplicate_field_message(record_keys<R>[index]));
    seen |= bit;
    if (!detail::read_field_content_at(r, value, out, index)) return false;
  }
  return detail::check_missing<R>(r, seen);
}

// The direct record reader.
template <class R>
bool read_record(reading::EventReader& r, R& out) {
  static_assert(check_record<R>());
  using reading::EventKind;
  const reading::Event* e = r.next();
  if (!e) return false;
  if (e->kind == EventKind::Alias) return r.follow(*e, [&] { return read_record(r, out); });
  const reading::Event& start = *e;
  std::uint64_t seen = 0;
  if (start.is_empty_value()) {
    // An empty value reads as a mapping without entries.
    if (!detail::check_missing<R>(r, seen)) return r.attach(start);
    if constexpr (has_flattened<R>) {
      CollectedEntries none;
      if (!detail::read_flattened(r, none, out)) return r.attach(start);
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
      if constexpr (unknown_keys<R> == UnknownKeyPolicy::Reject) {
        r.fail_at(*key_event, detail::unknown_field_message(key, record_keys<R>.data(), field_count<R>));
        return false;
      } else if constexpr (unknown_keys<R> == UnknownKeyPolicy::Skip) {
        if (!r.skip()) return false;
        continue;
      } else {
        // Kept, value buffered, for the record's flattened part.
        reading::ReadPath p = scalar_key ? reading::ReadPath::map(r.path(), key) : reading::ReadPath::unknown(r.path());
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
    reading::ReadPath p = scalar_key ? reading::ReadPath::map(r.path(), key) : reading::ReadPath::unknown(r.path());
    bool ok;
    {
      reading::EventReader::PathScope scope(r, p);
      ok = detail::read_field_at(r, out, index);
    }
    if (!ok) return r.attach(start);
  }
  if (!detail::check_missing<R>(r, seen)) return r.attach(start);
  if constexpr (has_flattened<R>) {
    if (!detail::read_flattened(r, collected, out)) return r.attach(start);
  }
  r.leave();
  return true;
}

namespace detail {

std::string invalid_length_message(std::size_t length, std::string_view expected);

}  // namespace detail

// Reads a record from a buffered node: a mapping whose keys are field names
// (or field positions as integers), or a sequence of the fields in
// declaration order. Errors carry no position; the directly read mapping or
// sequence around the buffer gives them one.
template <class R>
bool read_record_content(reading::EventReader& r, const reading::Content& c, R& out) {
  static_assert(check_record<R>());
  using reading::Content;
  // A record with a flattened part takes it from its own mapping's extra
  // keys; read from a buffer, that part would be lost without a word.
  static_assert(!has_flattened<R>, "records with a flattened part are read directly");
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
        if (!detail::read_field_content_at(r, c.items[i], out, i)) return false;
      } else if (presence_of<R>(i) == FieldPresence::Required) {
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
  return read_record_entries(r, c.entries, out);
}

// Writes every entry of the table in declaration order, calling `key(text)`
// before each value: an own field as its key and value, the flattened part
// as its entries.
template <class W, class R, class Key>
bool write_entries(W& w, const R& v, Key&& key) {
  return for_each_entry<R>([&](const auto& e) {
    using E = std::decay_t<decltype(e)>;
    if constexpr (is_flattened<E>) {
      return E::PartCodec::write(w, member_of(e, v), key);
    } else {
      using C = typename E::FieldCodec;
      return key(e.key) && C::write(w, member_of(e, v), C::hint);
    }
  });
}

// Writes the record: every entry of its table in declaration order, a
// flattened part's in its place. A record with a flattened part is written
// as a map of its entries, named by `hint`, the name its holder gives (a
// plain map without one): its keys are not all its table's, and may be
// known only once read.
template <class W, class R>
bool write_record(W& w, const R& v, std::string_view hint) {
  static_assert(check_record<R>());
  if constexpr (has_flattened<R>) {
    std::size_t size = field_count<R>;
    with_flattened<R>([&](const auto& part) {
      size += std::decay_t<decltype(part)>::PartCodec::size(member_of(part, v));
      return true;
    });
    return w.begin_map(hint, size) && write_entries(w, v, [&](std::string_view key) { return w.key(key); }) &&
           w.end_map();
  } else {
    const RecordInfo& info = record_info<R>;
    std::size_t index = 0;
    return w.begin_struct(info) && write_entries(w, v, [&](std::string_view) { return w.field(info, index++); }) &&
           w.end_struct(info);
  }
}

// A record flattened into its holder (a run's header): its keys stand in the
// holder's mapping, and it takes them, in text order, from what the holder
// kept; what it does not know its own policy decides (the header skips it).
// Its errors have no position of their own: the holder's mapping gives them
// one.
template <class T>
struct FlatCodec<T, std::enable_if_t<is_record<T>::value>> {
  static_assert(!has_flattened<T>, "a flattened record has no flattened part of its own");
  static constexpr auto keys = record_keys<T>;
  static bool read(reading::EventReader& r, CollectedEntries& kept, T& out) {
    return read_record_entries(r, kept, out);
  }
  static std::size_t size(const T&) { return field_count<T>; }
  template <class W, class Key>
  static bool write(W& w, const T& v, Key&& key) {
    return write_entries(w, v, key);
  }
};

template <class R>
struct Codec<R, std::enable_if_t<is_record<R>::value>> {
  static constexpr std::string_view hint = R::kName;
  using RecordOf = R;
  static bool read(reading::EventReader& r, R& out) {
    return detail::read_redacted_if<R>(r, [&] { return read_record(r, out); });
  }
  static bool read_content(reading::EventReader& r, const reading::Content& c, R& out) {
    return detail::read_redacted_if<R>(r, [&] { return read_record_content(r, c, out); });
  }
  template <class W>
  static bool write(W& w, const R& v, std::string_view hint) {
    return write_record(w, v, hint);
  }
};

}  // namespace zavlek::models
