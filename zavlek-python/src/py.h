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
// - What Python code sees beyond that (Object, the records, the texts of
//   errors, argument binding) is interpreted code (interpreted.h).
#pragma once

#include <Python.h>

#include <cstddef>
#include <exception>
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

// The result of a C API call that fails when what it looks for is not there
// (an attribute, a module): null, with the exception cleared, when the
// failure is an instance of `absent`. Any other failure is raised: the call
// may have run interpreted code, and with it the handlers of the signals
// that arrived meanwhile, whose exceptions must reach the caller.
Ref if_present(PyObject* result, PyObject* absent);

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

// Runs `f`, a wait that may not end (a blocking open or read), with the
// interpreter lock released, so that the other threads go on meanwhile and
// the main thread still runs its signal handlers; returns what `f` returns.
// `f` touches no Python object and no state that Python code can reach, and
// throws nothing: an error is looked at once the lock is held again.
template <class F>
auto without_interpreter_lock(F&& f) noexcept {
  PyThreadState* const state = PyEval_SaveThread();
  auto result = f();
  PyEval_RestoreThread(state);
  return result;
}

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

}  // namespace zavlek::py
