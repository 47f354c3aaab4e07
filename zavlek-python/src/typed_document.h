// The document of one root record type, for the loader of its kind
// (kinds/*.cpp): each kind's file instantiates this for its root record, so
// that each record's Python and JSON writers are compiled once, with its
// kind.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "description.h"
#include "document.h"
#include "json/json_document.h"
#include "models/codec.h"
#include "models/document.h"
#include "writer.h"

namespace zavlek::py {

// A loaded document of root record type `Root`, with the text its tree
// borrows from.
template <class Root>
class TypedDocument final : public LoadedDocument {
 public:
  explicit TypedDocument(Source source) : give_back_(source.text().size()), source_(std::move(source)) {}

  bool load(std::string& error) {
    // The source is in its final place: the text stays where it is for the
    // life of the tree.
    auto loaded = models::load_document<Root>(source_.text(), error);
    if (!loaded) return false;
    loaded_.emplace(std::move(*loaded));
    return true;
  }

  std::string plain_text() const override {
    PyWriter w(field_shape<Root>(), expected_json_size(2));
    models::write(w, loaded_->root, models::Codec<Root>::hint);
    return w.take();
  }

  PyObject* root_shape() const override { return described(field_shape<Root>()); }

  bool to_json(std::string& out, std::string& error) const override {
    return json::write_json(loaded_->root, out, error, json::JsonWriter::Style::Pretty, expected_json_size(8));
  }

 private:
  // Room for the JSON text, a generous multiple of the YAML text's size:
  // memory reserved but never written costs nothing, while growing a large
  // text copies it. `factor` covers what JSON spells out that YAML need not
  // (quotes, null fields, and for pretty text the indentation). Capped, so
  // that a huge text never asks for more than the machine may grant at once.
  std::size_t expected_json_size(std::size_t factor) const {
    constexpr std::size_t kLargest = std::size_t{1} << 32;
    const std::size_t size = source_.text().size();
    return size < kLargest / factor ? factor * size + 4096 : kLargest;
  }

  // First, so that it runs once the records and the text are freed.
  models::GiveBackOnDrop give_back_;
  Source source_;
  std::optional<models::Loaded<Root>> loaded_;
};

// The loader of the kind whose root record is `Root`.
template <class Root>
std::unique_ptr<LoadedDocument> load_typed(Source source, std::string& error) {
  auto doc = std::make_unique<TypedDocument<Root>>(std::move(source));
  if (!doc->load(error)) return nullptr;
  return doc;
}

}  // namespace zavlek::py
