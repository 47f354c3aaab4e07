// The thin layer between our C++ code and PyPy's C API.
//
// - `Ref` owns one reference.
// - C++ code signals "a Python exception is set" by throwing `Raised`; every
//   function the interpreter calls runs inside `guard`, which turns that
//   (and any unexpected C++ exception) back into the C API's error return.
//   An unexpected C++ exception becomes the panic exception, a
//   BaseException subclass, so that an internal fault never aborts the
//   interpreter.
// - Texts cross the boundary as checked UTF-8 in both directions.
// - `bind` gives calls from Python their positional/keyword arguments with
//   the same error texts for every callable of the module.
#pragma once

#include <Python.h>

#include <cstddef>
#include <exception>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace zavlek::py {

// Thrown while a Python exception is set.
struct Raised {};

[[noreturn]] inline void raise() { throw Raised{}; }

// A C API result: null means an exception is set.
inline PyObject* check(PyObject* p) {
  if (p == nullptr) raise();
  return p;
}
inline int check_rc(int rc) {
  if (rc < 0) raise();
  return rc;
}

inline PyObject* new_ref(PyObject* p) noexcept {
  Py_INCREF(p);
  return p;
}

class Ref {
 public:
  Ref() noexcept = default;
  static Ref steal(PyObject* p) noexcept {
    Ref r;
    r.p_ = p;
    return r;
  }
  static Ref borrow(PyObject* p) noexcept {
    Py_XINCREF(p);
    return steal(p);
  }
  // Takes a new reference returned by the C API, raising when it is null.
  static Ref checked(PyObject* p) { return steal(check(p)); }

  Ref(const Ref& o) noexcept : p_(o.p_) { Py_XINCREF(p_); }
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() { Py_XDECREF(p_); }

  PyObject* get() const noexcept { return p_; }
  PyObject* release() noexcept { return std::exchange(p_, nullptr); }
  explicit operator bool() const noexcept { return p_ != nullptr; }

 private:
  PyObject* p_ = nullptr;
};

// One level of the interpreter's recursion check, held for a scope: calls
// that may recurse through Python values (repr, comparison) nest in it, so
// that a tree built deep or cyclic by Python code ends in RecursionError
// rather than overflowing the stack.
class RecursionGuard {
 public:
  explicit RecursionGuard(const char* where) {
    if (Py_EnterRecursiveCall(where) != 0) raise();
  }
  RecursionGuard(const RecursionGuard&) = delete;
  RecursionGuard& operator=(const RecursionGuard&) = delete;
  ~RecursionGuard() { Py_LeaveRecursiveCall(); }
};

// The result of a C API call that fails when what it looks for is not there
// (an attribute, a module): null, with the exception cleared, when the
// failure is an instance of `absent`. Any other failure is raised: the call
// may have run interpreted code, and with it the handlers of the signals
// that arrived meanwhile, whose exceptions must reach the caller.
Ref if_present(PyObject* result, PyObject* absent);

// The function `name` defined by interpreted `source`, for the whole
// process. Its globals hold `bindings` (bound as defaults by the source,
// since every global lookup is a dict lookup) and no builtins, so that what
// Python code does to the builtins never changes what it does.
PyObject* interpreted_function(const char* source, const char* name,
                               std::initializer_list<std::pair<const char*, PyObject*>> bindings = {});

// Sets the panic exception with `what` as its message.
void set_panic(const char* what) noexcept;
// The panic exception class (created once per process).
PyObject* panic_type() noexcept;

// Runs `f` for the interpreter. Returns `f()`, or `failure` with a Python
// exception set.
template <class R, class F>
R guard(R failure, F&& f) noexcept {
  try {
    return f();
  } catch (const Raised&) {
    if (!PyErr_Occurred()) set_panic("an error was reported without a Python exception");
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& e) {
    set_panic(e.what());
  } catch (...) {
    set_panic("unknown C++ exception");
  }
  return failure;
}

// Runs the interpreter's handlers of the signals that arrived, as the
// interpreter does between two bytecodes; raises what a handler raises.
// For calls that a signal interrupted (EINTR).
void check_signals();
// Makes what check_signals runs; at start-up (start_up.h).
void prepare_check_signals();

// --- Texts ------------------------------------------------------------------

// The UTF-8 text of a `str`, valid as long as the `str` lives. A `str` that
// holds lone surrogates raises UnicodeEncodeError.
std::string_view utf8(PyObject* s);

// A new `str` from UTF-8 text; invalid UTF-8 raises UnicodeDecodeError.
PyObject* new_str(std::string_view text);
inline Ref str(std::string_view text) { return Ref::steal(new_str(text)); }

// An interned `str` that lives for the whole process (never released).
PyObject* interned(std::string_view text);

// Raises `type` with a message built from UTF-8 text.
[[noreturn]] void raise_text(PyObject* type, std::string_view message);

// --- Errors with fixed texts ---------------------------------------------------

// The qualified name of the type of `obj`.
std::string type_qualname(PyObject* obj);

// "'{}' object is not an instance of '{}'" (or "'None' is not an instance of
// '{}'"), as TypeError. With `argument`, the note "while processing '{}'" is
// attached.
[[noreturn]] void raise_type_mismatch(PyObject* obj, const char* expected,
                                      const char* argument = nullptr);

// Attaches "while processing '{argument}'" to the exception that is set,
// through its `add_note` method. An exception without that method (or whose
// method fails) stays as it is.
void add_note(const char* argument) noexcept;

// The UTF-8 text of an argument that must be a `str`, with the mismatch text
// and the argument's note on failure.
std::string_view str_argument(PyObject* value, const char* argument);

// "cannot pickle '{}' object" as TypeError, with the name of the class of
// `obj`: for instances whose state lives outside any `__dict__`, which the
// interpreter's default reduction would save as nothing but their class.
[[noreturn]] void raise_cannot_pickle(PyObject* obj);

// "'{}' object has no attribute '{}'" as AttributeError.
[[noreturn]] void raise_no_attribute(std::string_view type_name, PyObject* name);

// --- Dicts -----------------------------------------------------------------------

// The entries of a dict (or of an instance of a subclass), in its order: its
// keys and its values as two new lists. Unlike PyDict_Next under PyPy, which
// looks every key up again (running its hash, and a subclass's
// `__getitem__`) and takes the interpreter down when that fails, this runs
// no Python code and sees the entries as stored.
struct DictEntries {
  Ref key_list;
  Ref value_list;
  Py_ssize_t size = 0;
  PyObject** keys = nullptr;    // borrowed from key_list
  PyObject** values = nullptr;  // borrowed from value_list
};
DictEntries dict_entries(PyObject* dict);

// --- Argument binding -----------------------------------------------------------

struct Signature {
  const char* full_name;      // e.g. "Object.__new__()"
  const char* const* names;   // parameter names in order
  int count;                  // number of parameters
  int required;               // the first `required` ones must be given
};

// Binds a vectorcall-style call. `out` receives `count` borrowed references
// (null for parameters not given).
void bind(const Signature& sig, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
          PyObject** out);
// Binds a tuple/dict call (tp_new).
void bind(const Signature& sig, PyObject* args, PyObject* kwargs, PyObject** out);

}  // namespace zavlek::py
