// Readers of one scalar value for the direct path, the null test, and the
// "invalid type" message that every typed reader shares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "reading/event_reader.h"

namespace zavlek::reading {

// Appends the description of an unexpected node ("unit value", "integer `5`",
// "string \"x\"", "sequence", "map", ...). Returns false when describing the
// scalar already fails: a core tag whose text does not fit it gives "invalid
// value: ..., expected a boolean" (set as the error, at the event).
bool describe_unexpected(EventReader& r, const Event& e, std::string& out);

// Fails with "invalid type: {}, expected {}" at `e` (or with the end of the
// stream for the empty-document marker). Always returns false.
bool fail_invalid_type(EventReader& r, const Event& e, std::string_view expected);

// Description of a typed scalar into `out`; false for TypedScalar::Invalid.
// Buffered scalars are described by it too.
bool describe_typed(const EventReader& r, const TypedScalar& t, std::string_view text, std::string& out);

// The descriptions of scalar values, each with the value quoted as
// reading/quoted.h says: "boolean `true`", "integer `5`", "integer `{}` as
// u128" (or i128), "floating point `1.5`", "string \"x\"".
void describe_bool(const EventReader& r, std::string& out, bool value);
void describe_integer(const EventReader& r, std::string& out, std::uint64_t value);
void describe_integer(const EventReader& r, std::string& out, std::int64_t value);
void describe_integer(const EventReader& r, std::string& out, u128 value);
void describe_integer(const EventReader& r, std::string& out, i128 value);
void describe_float(const EventReader& r, std::string& out, double value);
void describe_string(const EventReader& r, std::string& out, std::string_view text);

// Fails, at `e`, for a scalar that typing could not give a value of the
// generic kinds: an integer beyond 64 bits ("invalid type: integer `{}` as
// u128, expected <expected>") or a core tag its text does not fit ("invalid
// value: string ..., expected a boolean", ...).
bool fail_untyped_scalar(EventReader& r, const Event& e, const TypedScalar& t, std::string_view expected);

// "invalid value: {}, expected {}" and "invalid type: {}, expected {}".
std::string invalid_value_message(std::string_view unexpected, std::string_view expected);
std::string invalid_type_message(std::string_view unexpected, std::string_view expected);

// Each reads one node at the cursor, following an alias first.
bool read_string(EventReader& r, std::string_view& out);
bool read_bool(EventReader& r, bool& out);
bool read_u32(EventReader& r, std::uint32_t& out);
bool read_u64(EventReader& r, std::uint64_t& out);
bool read_i64(EventReader& r, std::int64_t& out);
bool read_f64(EventReader& r, double& out);

// The null test of optional values, on a node that is not an alias.
enum class NullTest : std::uint8_t { Null, Present, Failed };
NullTest test_null_at(EventReader& r, const Event& e);

// Reads an optional value: an alias is followed and the test applies to the
// anchored node; a none node is consumed and `present` is false; any other
// node goes to `read_value` with the cursor still before it.
template <class F>
bool read_optional(EventReader& r, bool& present, F&& read_value) {
  const Event* e = r.peek();
  if (!e) return false;
  if (e->kind == EventKind::Alias) {
    r.next();
    // Forwarded: the anchored node is read by this same instance, not by
    // one more compiled for an lvalue `read_value`.
    return r.follow(*e, [&] { return read_optional(r, present, std::forward<F>(read_value)); });
  }
  switch (test_null_at(r, *e)) {
    case NullTest::Null:
      r.next();
      present = false;
      return true;
    case NullTest::Failed:
      r.next();
      return false;
    case NullTest::Present:
      break;
  }
  present = true;
  return read_value();
}

}  // namespace zavlek::reading
