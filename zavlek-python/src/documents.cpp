// The document classes of the submodule `rir`: one class per document
// kind, sharing one shape (loaders, the mapping answers of the root Object,
// no instance dict, no constructor).

#include <Python.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "document.h"
#include "handover.h"
#include "memory.h"
#include "object.h"
#include "plain.h"
#include "py.h"
#include "registry.h"

namespace zavlek::py {
namespace {

// The class objects, one per kind, made ready on first use.
PyTypeObject document_types[kDocumentKinds] = {
    {PyVarObject_HEAD_INIT(nullptr, 0)},
    {PyVarObject_HEAD_INIT(nullptr, 0)},
    {PyVarObject_HEAD_INIT(nullptr, 0)},
};

// "zavlek.rir." and the class name, kept for the whole process.
template <int K>
const char* type_name() {
  static const std::string name = std::string("zavlek.rir.") + document_kinds[K].name;
  return name.c_str();
}

struct DocumentData {
  PyObject_HEAD
  LoadedDocument* doc;  // null only in an instance made by object.__new__
  // Owns `doc`, shared with the deferred records of the root's tree, which
  // may outlive the instance.
  Owner* owner;
  PyObject* root;  // the cached root Object, or null before the first build
  // Whether a part of the root's tree (a value of the root) has been handed
  // out: from then on Python code may have changed its lists and dicts.
  bool handed_out;
};

// The receiver of a method or slot of class K. PyPy's slot wrappers do not
// always check it; a wrong one must never be read as a document.
template <int K>
DocumentData* data_of(PyObject* self) {
  if (!PyObject_TypeCheck(self, &document_types[K])) raise_type_mismatch(self, document_kinds[K].name);
  auto* d = reinterpret_cast<DocumentData*>(self);
  if (d->doc == nullptr) {
    raise_text(PyExc_TypeError, "uninitialised " + std::string(Py_TYPE(self)->tp_name) +
                                    " instance: documents are made by from_yaml_str and from_yaml_file");
  }
  return d;
}

// The root Object, built on first use and cached for the instance's life.
template <int K>
ObjectData* node(PyObject* self) {
  DocumentData* d = data_of<K>(self);
  if (d->root == nullptr) {
    Ref root = d->doc->build_root(*d->owner);
    // Building runs Python code; another caller may have stored a root
    // meanwhile. The first stored root wins.
    if (d->root == nullptr) d->root = root.release();
  }
  if (!is_object(d->root)) raise_type_mismatch(d->root, "Object");
  return object_data(d->root);
}

// The root Object, for an operation that hands out a value of it.
template <int K>
ObjectData* handing_out(PyObject* self) {
  ObjectData* root = node<K>(self);
  reinterpret_cast<DocumentData*>(self)->handed_out = true;
  return root;
}

PyObject* new_document(int index, Source source) {
  const DocumentKind& kind = document_kinds[index];
  if (kind.load == nullptr) {
    raise_text(PyExc_ValueError, std::string(kind.name) +
                                     " documents cannot be loaded yet: their records are not part of this build");
  }
  const std::size_t size = source.text().size();
  std::string error;
  std::unique_ptr<LoadedDocument> doc = kind.load(std::move(source), error);
  // What a load holds is freed only when a collection frees the instance;
  // a failed load freed it already.
  if (!doc) raise_text(PyExc_ValueError, error);
  report_objects(1, document_bytes(size));
  std::shared_ptr<LoadedDocument> shared(std::move(doc));
  auto owner = std::make_unique<Owner>(shared);
  PyTypeObject* type = &document_types[index];
  PyObject* self = type->tp_alloc(type, 0);
  if (self == nullptr) raise();
  auto* d = reinterpret_cast<DocumentData*>(self);
  d->doc = shared.get();
  d->owner = owner.release();
  d->root = nullptr;
  d->handed_out = false;
  return self;
}

template <int K>
PyObject* from_yaml_str(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return guard<PyObject*>(nullptr, [&] {
    static const std::string full_name = std::string(document_kinds[K].name) + ".from_yaml_str()";
    static const char* const params[] = {"s"};
    PyObject* bound[1];
    bind(Signature{full_name.c_str(), params, 1, 1}, args, static_cast<Py_ssize_t>(nargs), kwnames, bound);
    str_argument(bound[0], "s");
    Source source;
    source.str = Ref::borrow(bound[0]);
    return new_document(K, std::move(source));
  });
}

template <int K>
PyObject* from_yaml_file(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return guard<PyObject*>(nullptr, [&] {
    static const std::string full_name = std::string(document_kinds[K].name) + ".from_yaml_file()";
    static const char* const params[] = {"path"};
    PyObject* bound[1];
    bind(Signature{full_name.c_str(), params, 1, 1}, args, static_cast<Py_ssize_t>(nargs), kwnames, bound);
    const std::string_view path = str_argument(bound[0], "path");
    Source source;
    source.bytes = read_file(path);
    return new_document(K, std::move(source));
  });
}

// --- Instance methods and slots ------------------------------------------------------------

// The JSON text of a document as a one-shot buffer (handover.h).
template <int K>
PyObject* document_json_buffer(PyObject*, PyObject* self) {
  return guard<PyObject*>(nullptr, [&] {
    DocumentData* d = data_of<K>(self);
    json::GrowingText text;
    std::string error;
    if (!d->doc->to_json(text, error)) raise_text(PyExc_ValueError, error);
    return text_buffer(std::move(text));
  });
}

// `to_json` of an instance: a function run by the interpreter that decodes
// the buffer above, so that the text never passes through C, which would
// copy it once more (handover.h). It shows and refuses arguments as the
// class's methods do. Made once per class, when the class is made ready at
// start-up.
template <int K>
PyObject* instance_to_json = nullptr;

template <int K>
void make_instance_to_json() {
  static PyMethodDef write = {"to_json", document_json_buffer<K>, METH_O, nullptr};
  static const std::string qualname = std::string(document_kinds[K].name) + ".to_json";
  Ref c_function = Ref::checked(PyCFunction_New(&write, nullptr));
  instance_to_json<K> = text_method(c_function.get(), "to_json", qualname.c_str());
}

template <int K>
PyObject* to_json_function() {
  if (instance_to_json<K> == nullptr) throw std::logic_error("a document class is used before it is ready");
  return instance_to_json<K>;
}

// The class's to_json (`RirResult.to_json(doc)`): an instance's, whose text
// then comes back through C, with the C-level copy that costs.
template <int K>
PyObject* document_to_json(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] {
    Ref text = Ref::checked(PyObject_CallOneArg(to_json_function<K>(), self));
    report_objects(1, static_cast<std::size_t>(PyUnicode_GetLength(text.get())));
    return text.release();
  });
}

// The root's plain conversion. While no part of the root's tree has been
// handed out, it is the records' own: then it is written straight from the
// records, without building the root, and made by the interpreter's JSON
// reader (plain.h). Otherwise (or without that reader), from the root.
template <int K>
PyObject* document_to_dict(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] {
    DocumentData* d = data_of<K>(self);
    if (d->handed_out || json_reader() == nullptr) return object_to_dict(node<K>(self));
    json::GrowingText text;
    std::string error;
    if (!d->doc->to_plain_json(text, error)) raise_text(PyExc_ValueError, error);
    return plain_from_json(std::move(text));
  });
}

template <int K>
PyObject* document_keys(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] { return object_keys(node<K>(self)); });
}

template <int K>
PyObject* document_items(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] { return object_items(handing_out<K>(self)); });
}

template <int K>
PyObject* document_dir(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] {
    static const char* const fixed[] = {"from_yaml_str", "from_yaml_file", "to_json", "to_dict", "keys", "items"};
    Ref list = Ref::checked(PyList_New(0));
    report_objects(7, 16 * sizeof(PyObject*));
    for (const char* name : fixed) {
      Ref s = Ref::checked(PyUnicode_FromString(name));
      check_rc(PyList_Append(list.get(), s.get()));
    }
    ObjectData* root = node<K>(self);
    for (Py_ssize_t i = 0; i < root->shape->count; ++i) check_rc(PyList_Append(list.get(), root->shape->names[i].str));
    return list.release();
  });
}

// Pickling and copying: refused (see raise_cannot_pickle).
template <int K>
PyObject* document_reduce(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&]() -> PyObject* {
    if (!PyObject_TypeCheck(self, &document_types[K])) raise_type_mismatch(self, document_kinds[K].name);
    raise_cannot_pickle(self);
  });
}

template <int K>
PyObject* document_subscript(PyObject* self, PyObject* key) {
  return guard<PyObject*>(nullptr, [&] {
    data_of<K>(self);
    // The key is checked before the root is built.
    check_key(key);
    ObjectData* root = handing_out<K>(self);
    const Py_ssize_t i = find_key(root, key);
    if (i < 0) {
      PyErr_SetObject(PyExc_KeyError, key);
      raise();
    }
    return new_ref(root->values[i]);
  });
}

template <int K>
int document_contains(PyObject* self, PyObject* key) {
  return guard<int>(-1, [&] {
    data_of<K>(self);
    check_key(key);
    return find_key(node<K>(self), key) >= 0 ? 1 : 0;
  });
}

template <int K>
Py_ssize_t document_length(PyObject* self) {
  return guard<Py_ssize_t>(-1, [&] { return node<K>(self)->shape->count; });
}

template <int K>
PyObject* document_iter(PyObject* self) {
  return guard<PyObject*>(nullptr, [&] {
    Ref keys = Ref::checked(object_keys(node<K>(self)));
    report_objects(1);
    return check(PyObject_GetIter(keys.get()));
  });
}

template <int K>
PyObject* document_repr(PyObject* self) {
  // The values' reprs may be Python code (a record class given its own
  // __repr__), which then holds the values.
  return guard<PyObject*>(nullptr, [&] { return object_repr(handing_out<K>(self)); });
}

template <int K>
PyObject* document_getattro(PyObject* self, PyObject* name) {
  return guard<PyObject*>(nullptr, [&]() -> PyObject* {
    if (!PyObject_TypeCheck(self, &document_types[K])) raise_type_mismatch(self, document_kinds[K].name);
    static PyObject* const to_json = interned("to_json");
    if (name == to_json || (PyUnicode_Check(name) && PyUnicode_Compare(name, to_json) == 0)) {
      report_objects(1);
      return check(PyMethod_New(to_json_function<K>(), self));
    }
    // The class's attributes only: PyPy keeps a dict beside every native
    // instance, which documents must not have (see document_get_dict).
    PyObject* found = class_attribute(self, name);
    if (found != nullptr) return found;
    if (PyErr_Occurred()) {
      if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return nullptr;
      PyErr_Clear();
    }
    if (reinterpret_cast<DocumentData*>(self)->doc == nullptr) raise_no_attribute(document_kinds[K].name, name);
    ObjectData* root = handing_out<K>(self);
    const Py_ssize_t i = find_field(root, name);
    if (i < 0) raise_no_attribute(document_kinds[K].name, name);
    return new_ref(root->values[i]);
  });
}

template <int K>
int document_setattro(PyObject* self, PyObject* name, PyObject*) {
  return guard<int>(-1, [&]() -> int {
    // Documents have no instance attributes.
    if (!PyObject_TypeCheck(self, &document_types[K])) raise_type_mismatch(self, document_kinds[K].name);
    const char* class_name = document_kinds[K].name;
    if (_PyType_Lookup(Py_TYPE(self), name) != nullptr) {
      raise_text(PyExc_AttributeError,
                 "'" + std::string(class_name) + "' object attribute '" + std::string(utf8(name)) + "' is read-only");
    }
    raise_no_attribute(class_name, name);
  });
}

// Documents have no instance dict: this takes the place of the one PyPy
// offers every native instance.
template <int K>
PyObject* document_get_dict(PyObject* self, void*) {
  return guard<PyObject*>(nullptr, []() -> PyObject* {
    static PyObject* const name = interned("__dict__");
    raise_no_attribute(document_kinds[K].name, name);
  });
}

template <int K>
PyGetSetDef document_getset[] = {
    {"__dict__", document_get_dict<K>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

void document_dealloc(PyObject* self) {
  auto* d = reinterpret_cast<DocumentData*>(self);
  Py_XDECREF(d->root);
  delete d->owner;
  Py_TYPE(self)->tp_free(self);
}

template <int K>
PyObject* document_new(PyTypeObject*, PyObject*, PyObject*) {
  return guard<PyObject*>(nullptr, []() -> PyObject* {
    raise_text(PyExc_TypeError, "cannot create '" + std::string(type_name<K>()) + "' instances");
  });
}

template <int K>
PyObject* document_init_subclass(PyObject*, PyObject*, PyObject*) {
  return guard<PyObject*>(nullptr, []() -> PyObject* {
    raise_text(PyExc_TypeError, "type '" + std::string(type_name<K>()) + "' is not an acceptable base type");
  });
}

template <int K>
PyMappingMethods document_mapping = {document_length<K>, document_subscript<K>, nullptr};
template <int K>
PySequenceMethods document_sequence = {document_length<K>, nullptr, nullptr, nullptr, nullptr,
                                       nullptr,            nullptr, document_contains<K>, nullptr, nullptr};

template <int K>
PyMethodDef document_methods[] = {
    {"from_yaml_str", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(from_yaml_str<K>)),
     METH_FASTCALL | METH_KEYWORDS | METH_STATIC, "from_yaml_str(s)\n--\n\n"},
    {"from_yaml_file", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(from_yaml_file<K>)),
     METH_FASTCALL | METH_KEYWORDS | METH_STATIC, "from_yaml_file(path)\n--\n\n"},
    {"to_json", document_to_json<K>, METH_NOARGS, "to_json($self)\n--\n\n"},
    {"to_dict", document_to_dict<K>, METH_NOARGS, "to_dict($self)\n--\n\nThe model as nested plain `dict`s and lists."},
    {"keys", document_keys<K>, METH_NOARGS, "keys($self)\n--\n\n"},
    {"items", document_items<K>, METH_NOARGS, "items($self)\n--\n\n"},
    {"__dir__", document_dir<K>, METH_NOARGS, "__dir__($self)\n--\n\n"},
    {"__reduce__", document_reduce<K>, METH_NOARGS, nullptr},
    // PyPy does not refuse a class statement deriving from a class that is
    // not marked as a base type; this hook does.
    {"__init_subclass__", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(document_init_subclass<K>)),
     METH_VARARGS | METH_KEYWORDS | METH_CLASS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

template <int K>
PyTypeObject* ready_document_type() {
  PyTypeObject* t = &document_types[K];
  if (t->tp_flags & Py_TPFLAGS_READY) {
    // A set-up that failed after making the class ready made no to_json.
    if (instance_to_json<K> == nullptr) make_instance_to_json<K>();
    return t;
  }
  t->tp_name = type_name<K>();
  t->tp_basicsize = sizeof(DocumentData);
  t->tp_dealloc = document_dealloc;
  t->tp_repr = document_repr<K>;
  t->tp_as_sequence = &document_sequence<K>;
  t->tp_as_mapping = &document_mapping<K>;
  t->tp_getattro = document_getattro<K>;
  t->tp_setattro = document_setattro<K>;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_iter = document_iter<K>;
  t->tp_methods = document_methods<K>;
  t->tp_getset = document_getset<K>;
  // PyPy ignores a missing constructor; this one refuses.
  t->tp_new = document_new<K>;
  check_rc(PyType_Ready(t));
  protect_from_publication(reinterpret_cast<PyObject*>(t));
  make_instance_to_json<K>();
  return t;
}

template <int... K>
PyTypeObject* ready_document_type(int index, std::integer_sequence<int, K...>) {
  using Ready = PyTypeObject* (*)();
  static constexpr Ready ready[] = {&ready_document_type<K>...};
  return ready[index]();
}

}  // namespace

PyTypeObject* document_type(int index) {
  if (index < 0 || index >= kDocumentKinds) throw std::out_of_range("no such document kind");
  return ready_document_type(index, std::make_integer_sequence<int, kDocumentKinds>{});
}

}  // namespace zavlek::py
