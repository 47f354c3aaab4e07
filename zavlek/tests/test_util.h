#pragma once

#include <string>
#include <string_view>

#include "models/codec.h"
#include "models/record.h"
#include "reading/read_document.h"
#include "reading/yaml_value.h"

namespace zavlek::testing {

// Reads `text` as one document of T. Returns "" on success, else the error
// text a caller would see.
template <class T>
std::string read_as(std::string_view text, T& out, reading::TextArena& arena) {
  reading::ReadError error;
  if (reading::read_document(text, arena, out, error, [](reading::EventReader& r, T& v) {
        return models::Codec<T>::read(r, v);
      }))
    return "";
  return error.display();
}

template <class T>
std::string read_error(std::string_view text) {
  reading::TextArena arena;
  T out{};
  std::string e = read_as(text, out, arena);
  return e.empty() ? "<ok>" : e;
}

}  // namespace zavlek::testing

