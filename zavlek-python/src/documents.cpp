// What the document classes (documents.py) take from C++: loading a
// document into a handle that owns its records, and the JSON texts written
// from them. The classes themselves are interpreted code, made here once
// per process.

#include <Python.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document.h"
#include "handover.h"
#include "interpreted.h"
#include "memory.h"
#include "py.h"

namespace zavlek::py {
namespace {

// A loaded document, owned by the document class instance that holds the
// handle.
struct HandleData {
  PyObject_HEAD LoadedDocument* doc;
  // The size of the compact JSON text of its root record, once written.
  std::size_t plain_size;
};

PyTypeObject handle_type_object = {PyVarObject_HEAD_INIT(nullptr, 0)};

void handle_dealloc(PyObject* self) {
  delete reinterpret_cast<HandleData*>(self)->doc;
  Py_TYPE(self)->tp_free(self);
}

PyTypeObject* handle_type() {
  PyTypeObject* t = &handle_type_object;
  if (t->tp_flags & Py_TPFLAGS_READY) return t;
  t->tp_name = "zavlek.rir.LoadedDocument";
  t->tp_basicsize = sizeof(HandleData);
  t->tp_dealloc = handle_dealloc;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  check_rc(PyType_Ready(t));
  return t;
}

HandleData& handle_data(PyObject* handle) {
  if (!PyObject_TypeCheck(handle, handle_type())) raise_type_mismatch(handle, "LoadedDocument");
  return *reinterpret_cast<HandleData*>(handle);
}

const LoadedDocument& document_of(PyObject* handle) { return *handle_data(handle).doc; }

// load(index, text, from_file): the document of kind `index` read from the
// text, or from the file at the path, `text`.
PyObject* load(PyObject*, PyObject* args) {
  return guard<PyObject*>(nullptr, [&] {
    int index = 0;
    PyObject* text = nullptr;
    int from_file = 0;
    if (!PyArg_ParseTuple(args, "iUp:load", &index, &text, &from_file)) raise();
    if (index < 0 || index >= kDocumentKinds) raise_text(PyExc_ValueError, "no such document kind");
    Source source;
    if (from_file) {
      source.bytes = read_file(utf8(text));
    } else {
      // The records borrow their texts from the `str`'s UTF-8 buffer, which
      // lives as long as the reference.
      utf8(text);
      source.str = Ref::borrow(text);
    }
    const std::size_t size = source.text().size();
    std::string error;
    std::unique_ptr<LoadedDocument> doc = document_kinds[index].load(std::move(source), error);
    if (!doc) raise_text(PyExc_ValueError, error);
    Ref handle = Ref::checked(PyType_GenericAlloc(handle_type(), 0));
    reinterpret_cast<HandleData*>(handle.get())->doc = doc.release();
    reinterpret_cast<HandleData*>(handle.get())->plain_size = 0;
    // What a load holds is freed only when a collection frees the handle.
    report_objects(1);
    report_memory(document_bytes(size));
    return handle.release();
  });
}

// json_text(handle): the pretty JSON text, as a one-shot buffer.
PyObject* json_text(PyObject*, PyObject* handle) {
  return guard<PyObject*>(nullptr, [&] {
    json::GrowingText text;
    std::string error;
    if (!document_of(handle).to_json(text, error)) raise_text(PyExc_ValueError, error);
    return text_buffer(std::move(text));
  });
}

// plain_text(handle): (the compact JSON text of the root record, as a
// one-shot buffer; the names of its records, as a tuple in the order their
// classes are made). What the interpreter makes of the text is reported
// here.
PyObject* plain_text(PyObject*, PyObject* handle) {
  return guard<PyObject*>(nullptr, [&] {
    std::vector<std::string_view> record_names;
    HandleData& data = handle_data(handle);
    json::GrowingText text = data.doc->plain_text(record_names);
    data.plain_size = text.size();
    Ref names = Ref::checked(PyTuple_New(static_cast<Py_ssize_t>(record_names.size())));
    for (std::size_t i = 0; i < record_names.size(); ++i) {
      PyTuple_SET_ITEM(names.get(), static_cast<Py_ssize_t>(i), str(record_names[i]).release());
    }
    report_in_heap(tree_bytes(text.size()));
    Ref buffer = Ref::steal(text_buffer(std::move(text)));
    report_objects(record_names.size() + 1);
    return Ref::checked(PyTuple_Pack(2, buffer.get(), names.get())).release();
  });
}

// copied(handle): reports a plain copy of the root's tree made in
// interpreted code (a to_dict once the root exists), which the collector
// counts but would let pile up in a loop (memory.h).
PyObject* copied(PyObject*, PyObject* handle) {
  return guard<PyObject*>(nullptr, [&] {
    report_in_heap(tree_bytes(handle_data(handle).plain_size));
    Py_RETURN_NONE;
  });
}

// root_shape(handle): the description of the root record.
PyObject* root_shape(PyObject*, PyObject* handle) {
  return guard<PyObject*>(nullptr, [&] { return new_ref(document_of(handle).root_shape()); });
}

PyMethodDef natives[] = {
    {"load", load, METH_VARARGS, nullptr},
    {"json_text", json_text, METH_O, nullptr},
    {"plain_text", plain_text, METH_O, nullptr},
    {"root_shape", root_shape, METH_O, nullptr},
    {"copied", copied, METH_O, nullptr},
};

}  // namespace

PyObject* document_class(int index) {
  static PyObject* classes[kDocumentKinds] = {};
  if (classes[index] != nullptr) return classes[index];
  Ref functions = Ref::checked(PyTuple_New(std::size(natives)));
  for (std::size_t i = 0; i < std::size(natives); ++i) {
    PyTuple_SET_ITEM(functions.get(), static_cast<Py_ssize_t>(i), check(PyCFunction_New(&natives[i], nullptr)));
  }
  const Ref number = Ref::checked(PyLong_FromLong(index));
  const Ref name = str(document_kinds[index].name);
  classes[index] = call(interpreted("document_class"), number.get(), name.get(), functions.get()).release();
  return classes[index];
}

}  // namespace zavlek::py
