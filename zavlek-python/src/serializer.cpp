#include "serializer.h"

#include <algorithm>
#include <utility>

#include "memory.h"
#include "object.h"
#include "registry.h"

namespace zavlek::py {

namespace {

// What a record type needs on the Python side, made once per type and kept
// in its RecordInfo for the whole process: the record name and the field
// names as interned `str`s, and its registry class once it is known.
struct RecordBinding {
  PyObject* name;
  Shape* shape;
  PyObject* cls;
};

RecordBinding& binding_of(const RecordInfo& info) {
  if (info.binding == nullptr) {
    PyObject* name = interned(info.name);
    Shape* shape = immortal_shape(info.keys, info.count);
    info.binding = new RecordBinding{name, shape, nullptr};
  }
  return *static_cast<RecordBinding*>(info.binding);
}

}  // namespace

PyWriter::~PyWriter() {
  for (PyObject* value : fields_) Py_XDECREF(value);
  for (PyObject* value : values_) Py_XDECREF(value);
  for (Frame& frame : frames_) {
    Py_XDECREF(frame.dict);
    Py_XDECREF(frame.pending);
  }
  Py_XDECREF(result_);
  Py_XDECREF(error_type_);
  Py_XDECREF(error_value_);
  Py_XDECREF(error_tb_);
}

bool PyWriter::python_failed() {
  if (!failed_) {
    failed_ = true;
    python_error_ = true;
    PyErr_Fetch(&error_type_, &error_value_, &error_tb_);
  }
  return false;
}

bool PyWriter::failed(std::string message) {
  if (!failed_) {
    failed_ = true;
    message_ = std::move(message);
  }
  return false;
}

bool PyWriter::defers(const RecordInfo& info) {
  if (!owner_ || frames_.empty() || failed_) return false;
  try {
    RecordBinding& binding = binding_of(info);
    if (binding.cls == nullptr) binding.cls = class_for(binding.name);
    return plain_class(binding.cls);
  } catch (const Raised&) {
    python_failed();
    return true;  // defer() reports the failure
  }
}

bool PyWriter::put_deferred(const RecordInfo& info, const void* record, const DeferredOps& ops) {
  if (failed_) return false;
  RecordBinding& binding = *static_cast<RecordBinding*>(info.binding);
  PyObject* object = nullptr;
  try {
    Py_INCREF(binding.name);
    object = deferred_instance(reinterpret_cast<PyTypeObject*>(binding.cls), binding.name, binding.shape,
                               new Deferred{owner_, record, &ops});
  } catch (const Raised&) {
    return python_failed();
  }
  text_bytes_ += sizeof(Deferred);
  return put(object);
}

bool PyWriter::put(PyObject* value) {
  if (failed_) {
    Py_XDECREF(value);
    return false;
  }
  if (value == nullptr) return python_failed();
  ++made_;
  if (frames_.empty()) {
    if (result_ != nullptr) {
      Py_DECREF(value);
      return failed("more than one value written at the top level");
    }
    result_ = value;
    return true;
  }
  Frame& top = frames_.back();
  if (top.kind != Kind::Map) {
    values_.push_back(value);
    return true;
  }
  PyObject* key = std::exchange(top.pending, nullptr);
  if (key == nullptr) {
    Py_DECREF(value);
    return failed("map value serialized before its key");
  }
  const int rc = PyDict_SetItem(top.dict, key, value);
  Py_DECREF(key);
  Py_DECREF(value);
  return rc < 0 ? python_failed() : true;
}

bool PyWriter::null() { return put(new_ref(Py_None)); }
bool PyWriter::boolean(bool value) { return put(new_ref(value ? Py_True : Py_False)); }
bool PyWriter::u64(std::uint64_t value) { return put(PyLong_FromUnsignedLongLong(value)); }
bool PyWriter::i64(std::int64_t value) { return put(PyLong_FromLongLong(value)); }
bool PyWriter::f64(double value) { return put(PyFloat_FromDouble(value)); }

bool PyWriter::str(std::string_view value) {
  text_bytes_ += value.size();
  PyObject* s = nullptr;
  try {
    s = new_str(value);
  } catch (const Raised&) {
    return python_failed();
  }
  return put(s);
}

bool PyWriter::begin_struct(const RecordInfo& info) {
  if (failed_) return false;
  try {
    binding_of(info);
  } catch (const Raised&) {
    return python_failed();
  }
  frames_.push_back(Frame{Kind::Struct, values_.size(), &info, nullptr, nullptr, {}});
  values_.reserve(values_.size() + info.count);
  return true;
}

bool PyWriter::field(const RecordInfo& info, std::size_t index) {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Struct || frames_.back().info != &info ||
      values_.size() - frames_.back().base != index || index >= info.count) {
    return failed("record field written out of order: " + std::string(info.name));
  }
  return true;
}

bool PyWriter::end_struct(const RecordInfo& info) {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Struct || frames_.back().info != &info ||
      values_.size() - frames_.back().base != info.count) {
    return failed("record ended with missing fields: " + std::string(info.name));
  }
  const std::size_t base = frames_.back().base;
  frames_.pop_back();
  if (fields_only_ && frames_.empty()) {
    // The values go to the instance being built (take_fields).
    if (result_ != nullptr || !fields_.empty()) return failed("more than one value written at the top level");
    fields_.assign(values_.begin() + static_cast<std::ptrdiff_t>(base), values_.end());
    values_.resize(base);
    result_ = new_ref(Py_None);
    return true;
  }
  RecordBinding& binding = *static_cast<RecordBinding*>(info.binding);
  PyObject* object = nullptr;
  bool handed_over = false;  // make_object owns the field references from then on
  try {
    if (binding.cls == nullptr) binding.cls = class_for(binding.name);
    handed_over = true;
    object = make_object(binding.cls, binding.name, binding.shape, values_.data() + base);
  } catch (...) {
    if (!handed_over) {
      for (std::size_t i = base; i < values_.size(); ++i) Py_XDECREF(values_[i]);
    }
    values_.resize(base);
    try {
      throw;
    } catch (const Raised&) {
      return python_failed();
    }
  }
  values_.resize(base);
  return put(object);
}

bool PyWriter::begin_map(std::string_view hint, std::size_t) {
  if (failed_) return false;
  PyObject* dict = PyDict_New();
  if (dict == nullptr) return python_failed();
  frames_.push_back(Frame{Kind::Map, values_.size(), nullptr, dict, nullptr, hint});
  return true;
}

bool PyWriter::key(std::string_view key) {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Map) return failed("map key written outside a map");
  text_bytes_ += key.size();
  PyObject* s = nullptr;
  try {
    s = new_str(key);
  } catch (const Raised&) {
    return python_failed();
  }
  Py_XDECREF(std::exchange(frames_.back().pending, s));
  return true;
}

bool PyWriter::end_map() {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Map) return failed("map ended outside a map");
  Frame frame = frames_.back();
  frames_.pop_back();
  Py_XDECREF(frame.pending);
  if (frame.hint.empty()) return put(frame.dict);
  Ref dict = Ref::steal(frame.dict);
  PyObject* object = nullptr;
  try {
    Ref name = Ref::steal(new_str(frame.hint));
    object = make_object(name.get(), dict.get());
  } catch (const Raised&) {
    return python_failed();
  }
  return put(object);
}

bool PyWriter::begin_seq(std::size_t size) {
  if (failed_) return false;
  frames_.push_back(Frame{Kind::Seq, values_.size(), nullptr, nullptr, nullptr, {}});
  values_.reserve(values_.size() + size);
  return true;
}

bool PyWriter::element() {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Seq) return failed("sequence element written outside a sequence");
  return true;
}

bool PyWriter::end_seq() {
  if (failed_) return false;
  if (frames_.empty() || frames_.back().kind != Kind::Seq) return failed("sequence ended outside a sequence");
  const std::size_t base = frames_.back().base;
  frames_.pop_back();
  const auto count = static_cast<Py_ssize_t>(values_.size() - base);
  PyObject* list = PyList_New(count);
  if (list == nullptr) return python_failed();
  for (Py_ssize_t i = 0; i < count; ++i) PyList_SET_ITEM(list, i, values_[base + static_cast<std::size_t>(i)]);
  values_.resize(base);
  return put(list);
}

bool PyWriter::fail(std::string_view message) { return failed(std::string(message)); }

Ref PyWriter::take() {
  // What was made is reported whether or not it is kept.
  report_objects(std::exchange(made_, 0), std::exchange(text_bytes_, 0));
  if (!failed_ && (!frames_.empty() || result_ == nullptr)) failed("the writer did not complete a value");
  if (failed_) {
    if (python_error_) {
      PyErr_Restore(std::exchange(error_type_, nullptr), std::exchange(error_value_, nullptr),
                    std::exchange(error_tb_, nullptr));
      python_error_ = false;
      raise();
    }
    raise_text(PyExc_ValueError, message_);
  }
  return Ref::steal(std::exchange(result_, nullptr));
}

void PyWriter::take_fields(PyObject** values, std::size_t count) {
  take();
  if (fields_.size() != count) raise_text(PyExc_ValueError, "a deferred record wrote no record");
  std::copy(fields_.begin(), fields_.end(), values);
  fields_.clear();
}

}  // namespace zavlek::py
