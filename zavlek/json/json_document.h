// A loaded document written as pretty JSON text.
#pragma once

#include <string>

#include "json/json_writer.h"
#include "models/codec.h"

namespace zavlek::json {

// Returns false with `error` set if a value's writer reports an error.
template <class Root>
bool write_json(const Root& root, std::string& out, std::string& error,
                JsonWriter::Style style = JsonWriter::Style::Pretty, std::size_t expected_size = 0) {
  JsonWriter w(style, expected_size);
  if (!models::write(w, root, models::Codec<Root>::hint)) {
    error = w.error();
    return false;
  }
  out = w.take();
  return true;
}

}  // namespace zavlek::json
