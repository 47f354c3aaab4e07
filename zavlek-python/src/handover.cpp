#include "handover.h"

#include <string>
#include <utility>

#include "memory.h"
#include "py.h"

namespace zavlek::py {
namespace {

struct TextBufferData {
  PyObject_HEAD
  json::GrowingText* text;  // null once handed over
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

// Under PyPy the buffer object itself lives on until the collector frees its
// interpreter-side twin; its text need not.
void text_buffer_release(PyObject* self, Py_buffer*) {
  auto* b = reinterpret_cast<TextBufferData*>(self);
  delete b->text;
  b->text = nullptr;
}

void text_buffer_dealloc(PyObject* self) {
  delete reinterpret_cast<TextBufferData*>(self)->text;
  Py_TYPE(self)->tp_free(self);
}

PyBufferProcs text_buffer_procs = {text_buffer_get, text_buffer_release};

PyTypeObject text_buffer_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

PyTypeObject* ready_text_buffer_type() {
  PyTypeObject* t = &text_buffer_type;
  if (t->tp_flags & Py_TPFLAGS_READY) return t;
  t->tp_name = "zavlek._zavlek.TextBuffer";
  t->tp_basicsize = sizeof(TextBufferData);
  t->tp_dealloc = text_buffer_dealloc;
  t->tp_as_buffer = &text_buffer_procs;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  check_rc(PyType_Ready(t));
  return t;
}

}  // namespace

PyObject* text_buffer(json::GrowingText text) {
  text.shrink_to_fit();
  Ref buffer = Ref::checked(PyType_GenericAlloc(ready_text_buffer_type(), 0));
  reinterpret_cast<TextBufferData*>(buffer.get())->text = new json::GrowingText(std::move(text));
  report_objects(1);
  return buffer.release();
}

PyObject* call_with_text(PyObject* function, json::GrowingText text) {
  Ref buffer = Ref::steal(text_buffer(std::move(text)));
  return check(PyObject_CallOneArg(function, buffer.get()));
}

PyObject* utf8_decoder() {
  static PyObject* decoder = [] {
    Ref codecs = Ref::checked(PyImport_ImportModule("_codecs"));
    return check(PyObject_GetAttrString(codecs.get(), "utf_8_decode"));
  }();
  return decoder;
}

PyObject* text_method(PyObject* write, const char* name, const char* qualname) {
  // A closure rather than defaults, so that the method's parameters are
  // those it shows; the decoder returns the text and the count of bytes it
  // read. The method takes any arguments so that it can refuse them with the
  // texts of the native methods; the signature the interpreter shows is
  // that of the function it names as `__wrapped__`, as for any wrapper: a
  // plain one of `self` alone, which calls the method. Both bear the
  // method's name, so that tracebacks and help() show it.
  static PyObject* const make = interpreted_function(R"py(
def make(write, decode, name, qualname):
    def method(self, *args, **kwargs):
        if kwargs:
            raise TypeError(name + "() takes no keyword arguments")
        if args:
            raise TypeError("%s() takes no arguments (%d given)" % (name, args.__len__()))
        return decode(write(self), None, True)[0]
    def signature(self):
        return method(self)
    for function in (method, signature):
        function.__code__ = function.__code__.replace(co_name=name)
        function.__name__ = name
        function.__qualname__ = qualname
    method.__wrapped__ = signature
    return method
)py",
                                                     "make", {{"TypeError", PyExc_TypeError}});
  Ref name_text = Ref::checked(PyUnicode_FromString(name));
  Ref qualname_text = Ref::checked(PyUnicode_FromString(qualname));
  return check(
      PyObject_CallFunctionObjArgs(make, write, utf8_decoder(), name_text.get(), qualname_text.get(), nullptr));
}

}  // namespace zavlek::py
