#include "models/record.h"

#include "reading/quoted.h"

namespace zavlek::models::detail {

std::string unknown_field_message(std::string_view key, const std::string_view* keys, std::size_t n) {
  std::string m = "unknown field `";
  // Bounded like any quoted input, but never redacted: a key is shown even
  // inside a storage configuration, as the name of what to fix.
  reading::append_quoted(m, [&](reading::QuoteWriter& q) { q.text(key); });
  m += "`, expected ";
  auto quoted = [&](std::string_view k) {
    m += '`';
    m += k;
    m += '`';
  };
  if (n == 1) {
    quoted(keys[0]);
  } else if (n == 2) {
    quoted(keys[0]);
    m += " or ";
    quoted(keys[1]);
  } else {
    m += "one of ";
    for (std::size_t i = 0; i < n; ++i) {
      if (i) m += ", ";
      quoted(keys[i]);
    }
  }
  return m;
}

std::string missing_field_message(std::string_view key) {
  std::string m = "missing field `";
  m += key;
  m += '`';
  return m;
}

std::string duplicate_field_message(std::string_view key) {
  std::string m = "duplicate field `";
  m += key;
  m += '`';
  return m;
}

std::string invalid_length_message(std::size_t length, std::string_view expected) {
  std::string m = "invalid length ";
  m += std::to_string(length);
  m += ", expected ";
  m += expected;
  return m;
}

bool read_key(reading::EventReader& r, std::string_view expected, std::string_view& key, bool& scalar_event,
              const reading::Event*& key_event) {
  using reading::EventKind;
  const reading::Event* e = r.next();
  if (!e) return false;
  scalar_event = e->kind == EventKind::Scalar;
  if (e->kind == EventKind::Alias) {
    return r.follow(*e, [&] {
      bool inner_scalar = false;
      return read_key(r, expected, key, inner_scalar, key_event);
    });
  }
  if (e->kind != EventKind::Scalar) return reading::fail_invalid_type(r, *e, expected);
  key = e->scalar();
  key_event = e;
  return true;
}

}  // namespace zavlek::models::detail
