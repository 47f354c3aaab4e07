// The document kinds: what a document class instance owns (the loaded
// record tree of one kind, with the text its strings borrow from), the
// loaders of the kinds and the table that lib.cpp keeps of them.
#pragma once

#include <Python.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json/growing_text.h"
#include "py.h"

namespace zavlek::py {

// The text a document is read from. Either a Python `str` (its UTF-8 buffer
// lives as long as the reference) or bytes read from a file.
struct Source {
  Ref str;
  std::string bytes;

  std::string_view text() const { return str ? utf8(str.get()) : std::string_view(bytes); }
};

// The whole file at `path`, checked to be UTF-8 as it is read (what is not
// text fails after its first block); raises OSError with the texts of the
// loaders.
std::string read_file(std::string_view path);

class LoadedDocument {
 public:
  virtual ~LoadedDocument() = default;
  // The compact JSON text of the root record, which the interpreted code
  // makes the root Object of, checked against the description of its
  // records (writer.h); raises ValueError when a writer fails. The names of
  // the records written are put in `record_names`, each once, in the order
  // their classes are made (PyWriter::record_kinds).
  virtual json::GrowingText plain_text(std::vector<std::string_view>& record_names) const = 0;
  // The description of the root record (description.h), in its interpreted
  // form. Borrowed.
  virtual PyObject* root_shape() const = 0;
  // The pretty JSON text; false with `error` set when a writer fails.
  virtual bool to_json(json::GrowingText& out, std::string& error) const = 0;
};

// Reads (and validates) one document kind. Returns null with `error` set to
// the message of the ValueError.
using Loader = std::unique_ptr<LoadedDocument> (*)(Source source, std::string& error);

// The loaders, one small file each under kinds/ (see the table in lib.cpp).
std::unique_ptr<LoadedDocument> load_license_classifications(Source source, std::string& error);
std::unique_ptr<LoadedDocument> load_repository_configuration(Source source, std::string& error);
std::unique_ptr<LoadedDocument> load_rir_result(Source source, std::string& error);

struct DocumentKind {
  const char* name;  // class name and root record name
  Loader load;
};

// The document classes of the module, in their order there (lib.cpp).
constexpr int kDocumentKinds = 3;
extern const DocumentKind document_kinds[kDocumentKinds];

// The class of document kind `index` (documents.py), made on first use and
// kept for the whole process. Borrowed.
PyObject* document_class(int index);

}  // namespace zavlek::py
