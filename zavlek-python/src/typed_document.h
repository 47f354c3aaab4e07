// The document of one root record type, for the loader of its kind
// (kinds/*.cpp): each kind's file instantiates this for its root record, so
// that each record's Python and JSON writers are compiled once, with its
// kind.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "document.h"
#include "json/json_document.h"
#include "models/codec.h"
#include "models/document.h"
#include "serializer.h"

namespace zavlek::py {

// A loaded document of root record type `Root`, with the text its tree
// borrows from.
template <class Root>
class TypedDocument final : public LoadedDocument {
 public:
  explicit TypedDocument(Source source) : source_(std::move(source)) {}

  bool load(std::string& error) {
    // The source is in its final place: the text stays where it is for the
    // life of the tree.
    auto loaded = models::load_document<Root>(source_.text(), error);
    if (!loaded) return false;
    loaded_.emplace(std::move(*loaded));
    return true;
  }

  Ref build_root() const override {
    PyWriter w;
    models::write(w, loaded_->root, models::Codec<Root>::hint);
    return w.take();
  }

  bool to_json(std::string& out, std::string& error) const override {
    return json::write_json(loaded_->root, out, error);
  }

 private:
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
