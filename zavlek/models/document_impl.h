// Definitions behind document.h, for the units of the document roots that
// compile them (ZAVLEK_DOCUMENT_CODE).
#pragma once

#include "models/codec.h"
#include "models/document.h"
#include "models/model.h"
#include "reading/read_document.h"

namespace zavlek::models {

template <class Root>
std::optional<Loaded<Root>> load_document(std::string_view text, std::string& error) {
  Loaded<Root> out{std::make_unique<reading::TextArena>(), Root{}};
  reading::ReadError read_error;
  bool ok = reading::read_document(text, *out.arena, out.root, read_error,
                                   [](reading::EventReader& r, Root& root) { return Codec<Root>::read(r, root); });
  if (!ok) {
    error = read_error.display();
    return std::nullopt;
  }
  if (auto invalid = Model<Root>::validate(out.root)) {
    error = invalid->display();
    return std::nullopt;
  }
  return out;
}

}  // namespace zavlek::models
