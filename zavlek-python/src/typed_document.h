// The document of one root record type, for the loader of its kind
// (kinds/*.cpp): each kind's file instantiates this for its root record.
// The records' own Python writers are compiled once, in groups (below).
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
#include "models/rir/documents.h"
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

  json::GrowingText plain_text(std::vector<std::string_view>& record_names) const override {
    PyWriter w(field_shape<Root>());
    models::write(w, loaded_->root, models::Codec<Root>::hint);
    json::GrowingText text = w.take();
    for (const RecordKind* kind : w.record_kinds()) record_names.push_back(kind->name);
    return text;
  }

  PyObject* root_shape() const override { return described(field_shape<Root>()); }

  // The texts start small and grow without being copied (GrowingText):
  // their size has little to do with the YAML text's, which may hold large
  // values that the records skip, and room asked for in advance would count
  // against an address-space limit even where the text is small.
  bool to_json(json::GrowingText& out, std::string& error) const override {
    return json::write_json(loaded_->root, out, error, json::JsonStyle::Pretty);
  }

 private:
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

// The Python writer of each record, like its reader and JSON writers
// (models/rir/documents.h), is compiled once: a kind's root list by the
// kind's file (kinds/rir_result.cpp compiles
// `ZAVLEK_RIR_RESULT_ROOT_RECORDS(ZAVLEK_COMPILE_PYTHON_WRITER)`), every
// other list by its file of the same name under record_writers/; every other
// unit calls them.
#define ZAVLEK_PYTHON_WRITER(prefix, R)                                                            \
  prefix template bool zavlek::models::write_record<zavlek::py::PyWriter, zavlek::models::rir::R>( \
      zavlek::py::PyWriter&, const zavlek::models::rir::R&, std::string_view);
#define ZAVLEK_EXTERN_PYTHON_WRITER(R) ZAVLEK_PYTHON_WRITER(extern, R)
#define ZAVLEK_COMPILE_PYTHON_WRITER(R) ZAVLEK_PYTHON_WRITER(, R)

ZAVLEK_RIR_RECORDS(ZAVLEK_EXTERN_PYTHON_WRITER)
