// The plain conversion behind `to_dict`: an Object tree as nested plain
// dicts and lists.
#pragma once

#include <Python.h>

#include "json/growing_text.h"
#include "object.h"

namespace zavlek::py {

// A new plain dict of the fields of `o`: Objects (of any subclass) become
// dicts, lists and dicts (and their subclasses) new plain lists and dicts,
// everything else stays as it is.
PyObject* object_to_dict(ObjectData* o);

// Makes the interpreted parts of the conversion and looks the JSON reader
// up; once, at start-up (start_up.h).
void prepare_plain();

// The interpreter's own JSON reader (PyPy's `_pypyjson.loads`, what
// `json.loads` runs), taken at start-up from its builtin module so that
// nothing Python code does to `json` changes a conversion; null where there
// is none.
PyObject* json_reader();

// The plain value of compact JSON text (JsonWriter's Compact style) read by
// json_reader(), which must exist: the dicts and lists come out exactly as
// `json.loads` makes them, built inside the interpreter at a fraction of what
// objects made through the C API cost. The text is freed once the
// interpreter holds its copy, before it is read.
PyObject* plain_from_json(json::GrowingText text);

}  // namespace zavlek::py
