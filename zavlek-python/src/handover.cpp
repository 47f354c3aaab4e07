#include "handover.h"

#include <utility>

#include "memory.h"
#include "py.h"

namespace zavlek::py {
namespace {

struct TextBufferData {
  PyObject_HEAD json::GrowingText* text;  // null once handed over
};

int text_buffer_get(PyObject* self, Py_buffer* view, int flags) {
  auto* b = reinterpret_cast<TextBufferData*>(self);
  if (b->text == nullptr) {
    PyErr_SetString(PyExc_ValueError, "the text was handed over already");
    return -1;
  }
  // PyBuffer_FillInfo refuses a writable view of a read-only buffer.
  return PyBuffer_FillInfo(view, self, b->text->data(), static_cast<Py_ssize_t>(b->text->size()), 1, flags);
}

void free_text(PyObject* self) {
  auto* b = reinterpret_cast<TextBufferData*>(self);
  delete b->text;
  b->text = nullptr;
}

// release(): frees the text at once; `decoded` (base.py) calls it as soon as
// the interpreter has its own copy, and it alone frees the text before the
// buffer itself goes. A view's release frees nothing: under PyPy it comes
// when the collector finalizes the view, which may be in the middle of the
// very decoding that took it (a collection while the interpreter copies
// the text), and at a major collection at the latest, so a loop that writes
// a kept document's JSON would hold every text until then.
PyObject* text_buffer_release_now(PyObject* self, PyObject*) {
  free_text(self);
  Py_RETURN_NONE;
}

PyMethodDef text_buffer_methods[] = {
    {"release", text_buffer_release_now, METH_NOARGS, nullptr},
    {},
};

void text_buffer_dealloc(PyObject* self) {
  free_text(self);
  Py_TYPE(self)->tp_free(self);
}

PyBufferProcs text_buffer_procs = {text_buffer_get, nullptr};

PyTypeObject text_buffer_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

PyTypeObject* ready_text_buffer_type() {
  PyTypeObject* t = &text_buffer_type;
  if (t->tp_flags & Py_TPFLAGS_READY) return t;
  t->tp_name = "zavlek._zavlek.TextBuffer";
  t->tp_basicsize = sizeof(TextBufferData);
  t->tp_dealloc = text_buffer_dealloc;
  t->tp_as_buffer = &text_buffer_procs;
  t->tp_methods = text_buffer_methods;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  check_rc(PyType_Ready(t));
  return t;
}

}  // namespace

PyObject* text_buffer(json::GrowingText text) {
  text.shrink_to_fit();
  Ref buffer = Ref::checked(PyType_GenericAlloc(ready_text_buffer_type(), 0));
  const std::size_t held = text.capacity();
  reinterpret_cast<TextBufferData*>(buffer.get())->text = new json::GrowingText(std::move(text));
  // The text itself is freed as soon as the interpreter has its own copy,
  // which is as large and lives in the collector's heap: that copy is what
  // a loop that drops the texts would let pile up (memory.h).
  report_objects(1);
  report_in_heap(held);
  return buffer.release();
}

}  // namespace zavlek::py
