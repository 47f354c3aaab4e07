// The kinds of records, as the interpreted code makes their Objects from
// the JSON text they are written to (records.py): for every record type,
// which of its values are records, lists or maps of records, and which are
// plain. Derived from the field tables and from what the codecs say they
// hold (models/codec.h); the writer checks every value it writes against
// it (writer.h).
//
// How a value is written decides what it becomes: a record becomes an
// Object of its class, and a map-shaped record (a run) does only where its
// holder names it by its hint, as a record's field does (through an
// optional value too); a list's or a map's elements are written without.
#pragma once

#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "models/codec.h"
#include "models/record.h"
#include "models/writer.h"

namespace zavlek::py {

struct RecordKind;

// What a written value holds.
struct Shape {
  enum Form : std::uint8_t { Plain, Record, List, Map, Choice };
  Form form = Plain;
  RecordKind* record = nullptr;          // Record
  const Shape* inner = nullptr;          // List, Map: the elements' or values' shape
  RecordKind* const* choices = nullptr;  // Choice: the records it may be
  std::size_t choice_count = 0;
};

// One kind of record, as it is written.
struct RecordKind {
  std::string_view name;
  // Its keys in the order written (a run's header keys first).
  std::vector<std::string_view> keys;
  // What it is begun with when written as a record (begin_struct); null for
  // a run, which is written as a map named by its hint.
  const RecordInfo* info = nullptr;
  // One shape per key, once `fill` has run (describe_all does).
  std::vector<const Shape*> fields;
  void (*fill)(RecordKind&) = nullptr;
  bool filled = false;
  // The serial number of the last writer that completed a record of this
  // kind (writer.h), so that a writer lists each kind once at O(1) a record.
  // Writers run one at a time, under the interpreter lock.
  mutable std::uint64_t last_writer = 0;
};

// The shape of plain values: no record anywhere below them.
const Shape& plain_shape();

// Fills every kind reachable from `shape`, once.
void describe_all(const Shape& shape);

// The interpreted form of `shape` (`describe` of records.py), made on first
// use and kept for the whole process; None for a plain shape. Borrowed.
PyObject* described(const Shape& shape);

namespace detail {

template <class C, bool Hinted>
const Shape* codec_shape();

// The shapes of the entries of R as written, in order: an own field's, or
// the fields of a flattened record (a run's header) in its place.
template <class R>
void fill_kind(RecordKind& kind) {
  models::for_each_entry<R>([&](const auto& entry) {
    using E = std::decay_t<decltype(entry)>;
    if constexpr (models::is_flattened<E>) {
      using Part = typename models::member_traits<std::remove_const_t<decltype(E::member)>>::type;
      static_assert(models::is_record<Part>::value, "a record whose keys are known flattens a record");
      fill_kind<Part>(kind);
    } else {
      kind.fields.push_back(codec_shape<typename E::FieldCodec, true>());
    }
    return true;
  });
}

template <class R>
RecordKind& record_kind() {
  static_assert(models::keys_known<R>, "a record whose keys are known only once read is described as plain");
  static RecordKind kind = [] {
    RecordKind k;
    k.name = R::kName;
    for (std::string_view key : models::entry_keys<R>) k.keys.push_back(key);
    // A record with a flattened part is written as a map named by its hint.
    if constexpr (!models::has_flattened<R>) k.info = &models::record_info<R>;
    k.fill = &fill_kind<R>;
    return k;
  }();
  return kind;
}

template <class Tuple>
struct ChoiceKinds;
template <class... R>
struct ChoiceKinds<std::tuple<R...>> {
  static RecordKind* const* kinds() {
    static RecordKind* const all[] = {&record_kind<R>()...};
    return all;
  }
  static constexpr std::size_t count = sizeof...(R);
};

// The shape of the values that codec C writes; `Hinted`: whether the hint
// that names the value's type reaches it.
template <class C, bool Hinted>
const Shape* codec_shape() {
  if constexpr (requires { typename C::RecordOf; }) {
    using R = typename C::RecordOf;
    if constexpr (!models::keys_known<R>) {
      static_assert(!Hinted,
                    "a record written as a map of free-form entries under a hint would be an Object "
                    "whose keys cannot be described");
      return &plain_shape();
    } else {
      static_assert(!models::has_flattened<R> || Hinted,
                    "a run held where no hint names it would be a plain dict of records: describe it so");
      static const Shape shape{Shape::Record, &record_kind<R>()};
      return &shape;
    }
  } else if constexpr (requires { typename C::OptionalOf; }) {
    // An optional value hands its element the element's own hint.
    return codec_shape<typename C::OptionalOf, true>();
  } else if constexpr (requires { typename C::ElementsOf; }) {
    static const Shape* const elements = codec_shape<typename C::ElementsOf, false>();
    if (elements->form == Shape::Plain) return elements;
    static const Shape shape{Shape::List, nullptr, elements};
    return &shape;
  } else if constexpr (requires { typename C::ValuesOf; }) {
    static const Shape* const values = codec_shape<typename C::ValuesOf, false>();
    if (values->form == Shape::Plain) return values;
    static const Shape shape{Shape::Map, nullptr, values};
    return &shape;
  } else if constexpr (requires { typename C::RecordsOf; }) {
    using Kinds = ChoiceKinds<typename C::RecordsOf>;
    static const Shape shape{Shape::Choice, nullptr, nullptr, Kinds::kinds(), Kinds::count};
    return &shape;
  } else {
    return &plain_shape();
  }
}

}  // namespace detail

// The shape of a value of type T written as a record's field (a document's
// root is written so), every kind below it described.
template <class T>
const Shape& field_shape() {
  static const Shape* const shape = [] {
    const Shape* s = detail::codec_shape<models::Codec<T>, true>();
    describe_all(*s);
    return s;
  }();
  return *shape;
}

}  // namespace zavlek::py
