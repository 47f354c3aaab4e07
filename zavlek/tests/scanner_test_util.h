// Helpers shared by the scanner record tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "json/json_writer.h"
#include "models/codec.h"
#include "tests/test_util.h"

namespace zavlek::testing {

// The pretty JSON text on one line: newlines and the indent after them
// dropped (a newline inside a string is written escaped, so none is lost).
inline std::string compact(const std::string& pretty) {
  std::string out;
  out.reserve(pretty.size());
  for (std::size_t i = 0; i < pretty.size(); ++i) {
    if (pretty[i] != '\n') {
      out += pretty[i];
      continue;
    }
    while (i + 1 < pretty.size() && pretty[i + 1] == ' ') ++i;
  }
  return out;
}

template <class T>
std::string compact_json_of(const T& v) {
  return compact(json_of(v));
}

}  // namespace zavlek::testing
