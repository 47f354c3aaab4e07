// What a document class instance owns: the loaded record tree of one
// document kind, with the text its strings borrow from.
#pragma once

#include <Python.h>

#include <memory>
#include <string>
#include <string_view>

#include "py.h"

namespace zavlek::py {

// The text a document is read from. Either a Python `str` (its UTF-8 buffer
// lives as long as the reference) or bytes read from a file.
struct Source {
  Ref str;
  std::string bytes;

  std::string_view text() const { return str ? utf8(str.get()) : std::string_view(bytes); }
};

class LoadedDocument {
 public:
  virtual ~LoadedDocument() = default;
  // The root record as an Object, through the Python writer.
  virtual Ref build_root() const = 0;
  // The pretty JSON text; false with `error` set when a writer fails.
  virtual bool to_json(std::string& out, std::string& error) const = 0;
};

// Reads (and validates) one document kind. Returns null with `error` set to
// the message of the ValueError.
using Loader = std::unique_ptr<LoadedDocument> (*)(Source source, std::string& error);

}  // namespace zavlek::py
