// A loaded document written as pretty JSON text.
#pragma once

#include <string>

#include "json/json_writer.h"
#include "models/codec.h"

namespace zavlek::json {

// Returns false with `error` set if a value's writer reports an error.
// `out` is a std::string or a GrowingText (json_writer.h).
template <class Root, class Out>
bool write_json(const Root& root, Out& out, std::string& error, JsonStyle style = JsonStyle::Pretty,
                std::size_t expected_size = 0) {
  BasicJsonWriter<Out> w(style, expected_size);
  if (!models::write(w, root, models::Codec<Root>::hint)) {
    error = w.error();
    return false;
  }
  out = w.take();
  return true;
}

}  // namespace zavlek::json
