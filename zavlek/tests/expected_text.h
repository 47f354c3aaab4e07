// The expected JSON text of a test document: the file of the document's name
// with the extension .json beside it, holding the text `to_json` gives and a
// line break. The round trip over every document compares with it (and
// writes it when asked to); other tests may take it as their expectation.
#pragma once

#include <filesystem>
#include <string>

#include "tests/test_util.h"

namespace zavlek::testing {

inline std::filesystem::path expected_path(const std::filesystem::path& document) {
  return std::filesystem::path(document).replace_extension(".json");
}

// The expected JSON text of `document`, without the file's final line break.
inline std::string expected_json(const std::filesystem::path& document) {
  std::string text = file_text(expected_path(document));
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace zavlek::testing
