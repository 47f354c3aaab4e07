// The module `zavlek._zavlek`: its definition, its set-up and the three
// document classes of the submodule `rir`.

#include <Python.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>

#include "document.h"
#include "models/codec.h"
#include "json/json_document.h"
#include "models/document.h"
#include "models/rir/license_classifications.h"
#include "object.h"
#include "py.h"
#include "serializer.h"

namespace zavlek::py {
namespace {

// --- Document kinds -----------------------------------------------------------------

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

template <class Root>
std::unique_ptr<LoadedDocument> load(Source source, std::string& error) {
  auto doc = std::make_unique<TypedDocument<Root>>(std::move(source));
  if (!doc->load(error)) return nullptr;
  return doc;
}

struct DocumentKind {
  const char* name;      // class name and root record name
  const char* type_name; // full type name
  Loader load;           // null while the kind's records are not part of the build
  PyTypeObject type;
};

// Adding a document kind's records is one line here: its loader.
DocumentKind kinds[] = {
    {"LicenseClassifications", "zavlek.rir.LicenseClassifications", &load<models::rir::LicenseClassifications>,
     {PyVarObject_HEAD_INIT(nullptr, 0)}},
    {"RepositoryConfiguration", "zavlek.rir.RepositoryConfiguration", nullptr, {PyVarObject_HEAD_INIT(nullptr, 0)}},
    {"RirResult", "zavlek.rir.RirResult", nullptr, {PyVarObject_HEAD_INIT(nullptr, 0)}},
};

struct DocumentData {
  PyObject_HEAD
  LoadedDocument* doc;  // null only in an instance made by object.__new__
  PyObject* root;       // the cached root Object, or null before the first build
};

// The receiver of a method or slot of class K. PyPy's slot wrappers do not
// always check it; a wrong one must never be read as a document.
template <int K>
DocumentData* data_of(PyObject* self) {
  if (!PyObject_TypeCheck(self, &kinds[K].type)) raise_type_mismatch(self, kinds[K].name);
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
    Ref root = d->doc->build_root();
    // Building runs Python code; another caller may have stored a root
    // meanwhile. The first stored root wins.
    if (d->root == nullptr) d->root = root.release();
  }
  if (!is_object(d->root)) raise_type_mismatch(d->root, "Object");
  return reinterpret_cast<ObjectData*>(d->root);
}

// --- Loading --------------------------------------------------------------------------

[[noreturn]] void raise_os_error(std::string_view message) { raise_text(PyExc_OSError, message); }

[[noreturn]] void raise_errno(int error) {
  raise_os_error(std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")");
}

std::string read_file(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) raise_os_error("file name contained an unexpected NUL byte");
  const std::string name(path);
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) raise_errno(errno);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      raise_errno(error);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!valid_utf8(bytes)) raise_os_error("stream did not contain valid UTF-8");
  return bytes;
}

PyObject* new_document(DocumentKind& kind, Source source) {
  if (kind.load == nullptr) {
    raise_text(PyExc_ValueError, std::string(kind.name) +
                                     " documents cannot be loaded yet: their records are not part of this build");
  }
  std::string error;
  std::unique_ptr<LoadedDocument> doc = kind.load(std::move(source), error);
  if (!doc) raise_text(PyExc_ValueError, error);
  PyObject* self = kind.type.tp_alloc(&kind.type, 0);
  if (self == nullptr) raise();
  auto* d = reinterpret_cast<DocumentData*>(self);
  d->doc = doc.release();
  d->root = nullptr;
  return self;
}

template <int K>
PyObject* from_yaml_str(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return guard<PyObject*>(nullptr, [&] {
    static const std::string full_name = std::string(kinds[K].name) + ".from_yaml_str()";
    static const char* const params[] = {"s"};
    PyObject* bound[1];
    bind(Signature{full_name.c_str(), params, 1, 1}, args, static_cast<Py_ssize_t>(nargs), kwnames, bound);
    str_argument(bound[0], "s");
    Source source;
    source.str = Ref::borrow(bound[0]);
    return new_document(kinds[K], std::move(source));
  });
}

template <int K>
PyObject* from_yaml_file(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return guard<PyObject*>(nullptr, [&] {
    static const std::string full_name = std::string(kinds[K].name) + ".from_yaml_file()";
    static const char* const params[] = {"path"};
    PyObject* bound[1];
    bind(Signature{full_name.c_str(), params, 1, 1}, args, static_cast<Py_ssize_t>(nargs), kwnames, bound);
    const std::string_view path = str_argument(bound[0], "path");
    Source source;
    source.bytes = read_file(path);
    return new_document(kinds[K], std::move(source));
  });
}

// --- Instance methods and slots ------------------------------------------------------------

template <int K>
PyObject* document_to_json(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] {
    DocumentData* d = data_of<K>(self);
    std::string text, error;
    if (!d->doc->to_json(text, error)) raise_text(PyExc_ValueError, error);
    return new_str(text);
  });
}

template <int K>
PyObject* document_to_dict(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] { return object_to_dict(node<K>(self)); });
}

template <int K>
PyObject* document_keys(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] { return object_keys(node<K>(self)); });
}

template <int K>
PyObject* document_items(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] { return object_items(node<K>(self)); });
}

template <int K>
PyObject* document_dir(PyObject* self, PyObject*) {
  return guard<PyObject*>(nullptr, [&] {
    static const char* const fixed[] = {"from_yaml_str", "from_yaml_file", "to_json", "to_dict", "keys", "items"};
    Ref list = Ref::checked(PyList_New(0));
    for (const char* name : fixed) {
      Ref s = Ref::checked(PyUnicode_FromString(name));
      check_rc(PyList_Append(list.get(), s.get()));
    }
    ObjectData* root = node<K>(self);
    for (Py_ssize_t i = 0; i < root->shape->count; ++i) check_rc(PyList_Append(list.get(), root->shape->names[i].str));
    return list.release();
  });
}

template <int K>
PyObject* document_subscript(PyObject* self, PyObject* key) {
  return guard<PyObject*>(nullptr, [&] {
    data_of<K>(self);
    // The key is checked before the root is built.
    check_key(key);
    ObjectData* root = node<K>(self);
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
    return check(PyObject_GetIter(keys.get()));
  });
}

template <int K>
PyObject* document_repr(PyObject* self) {
  return guard<PyObject*>(nullptr, [&] { return object_repr(node<K>(self)); });
}

template <int K>
PyObject* document_getattro(PyObject* self, PyObject* name) {
  return guard<PyObject*>(nullptr, [&]() -> PyObject* {
    if (!PyObject_TypeCheck(self, &kinds[K].type)) raise_type_mismatch(self, kinds[K].name);
    // The class's attributes only: PyPy keeps a dict beside every native
    // instance, which documents must not have (see document_get_dict).
    PyObject* found = class_attribute(self, name);
    if (found != nullptr) return found;
    if (PyErr_Occurred()) {
      if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return nullptr;
      PyErr_Clear();
    }
    if (reinterpret_cast<DocumentData*>(self)->doc == nullptr) raise_no_attribute(kinds[K].name, name);
    ObjectData* root = node<K>(self);
    const Py_ssize_t i = find_field(root, name);
    if (i < 0) raise_no_attribute(kinds[K].name, name);
    return new_ref(root->values[i]);
  });
}

template <int K>
int document_setattro(PyObject* self, PyObject* name, PyObject*) {
  return guard<int>(-1, [&]() -> int {
    // Documents have no instance attributes.
    if (!PyObject_TypeCheck(self, &kinds[K].type)) raise_type_mismatch(self, kinds[K].name);
    const char* class_name = kinds[K].name;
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
    raise_no_attribute(kinds[K].name, name);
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
  delete d->doc;
  Py_TYPE(self)->tp_free(self);
}

template <int K>
PyObject* document_new(PyTypeObject*, PyObject*, PyObject*) {
  return guard<PyObject*>(nullptr, []() -> PyObject* {
    raise_text(PyExc_TypeError, "cannot create '" + std::string(kinds[K].type_name) + "' instances");
  });
}

template <int K>
PyObject* document_init_subclass(PyObject*, PyObject*, PyObject*) {
  return guard<PyObject*>(nullptr, []() -> PyObject* {
    raise_text(PyExc_TypeError, "type '" + std::string(kinds[K].type_name) + "' is not an acceptable base type");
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
    // PyPy does not refuse a class statement deriving from a class that is
    // not marked as a base type; this hook does.
    {"__init_subclass__", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(document_init_subclass<K>)),
     METH_VARARGS | METH_KEYWORDS | METH_CLASS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

template <int K>
PyTypeObject* document_type() {
  PyTypeObject* t = &kinds[K].type;
  if (t->tp_flags & Py_TPFLAGS_READY) return t;
  t->tp_name = kinds[K].type_name;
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
  return t;
}

// --- Module set-up -----------------------------------------------------------------------------

// Appends `name` to `module.__all__` (created when missing) and sets the
// attribute.
void add_to_module(PyObject* module, const char* name, PyObject* value) {
  Ref all = Ref::steal(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) raise();
    PyErr_Clear();
    all = Ref::checked(PyList_New(0));
    check_rc(PyObject_SetAttrString(module, "__all__", all.get()));
  }
  Ref text = Ref::checked(PyUnicode_FromString(name));
  if (!PyList_Check(all.get())) raise_type_mismatch(all.get(), "list");
  check_rc(PyList_Append(all.get(), text.get()));
  check_rc(PyObject_SetAttrString(module, name, value));
}

int exec_module(PyObject* module) {
  return guard<int>(-1, [&] {
    if (!PyModule_Check(module)) raise_type_mismatch(module, "module");
    Ref rir = Ref::checked(PyModule_New("rir"));
    add_to_module(rir.get(), "Object", reinterpret_cast<PyObject*>(object_type()));
    add_to_module(rir.get(), kinds[0].name, reinterpret_cast<PyObject*>(document_type<0>()));
    add_to_module(rir.get(), kinds[1].name, reinterpret_cast<PyObject*>(document_type<1>()));
    add_to_module(rir.get(), kinds[2].name, reinterpret_cast<PyObject*>(document_type<2>()));

    // The attribute is named after the submodule's own name, which is still
    // "rir" here; it becomes "zavlek.rir" only afterwards.
    Ref name = Ref::checked(PyObject_GetAttrString(rir.get(), "__name__"));
    std::string attribute(utf8(name.get()));
    if (const auto dot = attribute.rfind('.'); dot != std::string::npos) attribute.erase(0, dot + 1);
    add_to_module(module, attribute.c_str(), rir.get());

    Ref full_name = Ref::checked(PyUnicode_FromString("zavlek.rir"));
    check_rc(PyObject_SetAttrString(rir.get(), "__name__", full_name.get()));

    Ref sys = Ref::checked(PyImport_ImportModule("sys"));
    Ref modules = Ref::checked(PyObject_GetAttrString(sys.get(), "modules"));
    check_rc(PyObject_SetItem(modules.get(), Ref::checked(PyUnicode_FromString("zavlek._zavlek.rir")).get(), rir.get()));
    return 0;
  });
}

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_zavlek",
    "The extension module `zavlek._zavlek`.\n"
    "Each model family gets its own submodule, mirroring the per-family layout of the model library.\n"
    "The `zavlek` Python package re-exports these submodules, so `from zavlek.rir import RirResult` is the "
    "import path for RIR.",
    0,
    nullptr,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace
}  // namespace zavlek::py

PyMODINIT_FUNC PyInit__zavlek(void) { return PyModuleDef_Init(&zavlek::py::module_def); }
