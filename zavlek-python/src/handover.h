// Handing a large text made in C++ (a document's JSON) to the interpreter.
//
// Under PyPy, a `str` never crosses the C API cheaply: one made through it
// is filled in C and copied into the interpreter's own string when Python
// code first sees it, and one handed out by a C function gets a C-level
// copy of its whole text (converted to fixed-width characters when it holds
// any beyond ASCII). For a JSON text of hundreds of megabytes either costs
// several times what writing it does. So a large text is handed over as a
// one-shot buffer of the C++ text itself, and interpreted code decodes it
// into the interpreter's own string, which then never passes through C
// (`decoded` in base.py).
#pragma once

#include <Python.h>

#include "json/growing_text.h"

namespace zavlek::py {

// A new one-shot buffer of `text`: it exposes the text read-only through
// the buffer protocol, and frees it when its method `release()` is called
// (by `decoded`, once the interpreter has its own copy) or when the buffer
// itself goes, never when a view is released; a view asked for after the
// release raises ValueError. The room past the text is given back first:
// the text is held while the interpreter makes its own copy.
PyObject* text_buffer(json::GrowingText text);

}  // namespace zavlek::py
