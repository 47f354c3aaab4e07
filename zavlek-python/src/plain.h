// The plain conversion behind `to_dict`: an Object tree as nested plain
// dicts and lists.
#pragma once

#include <Python.h>

#include "object.h"

namespace zavlek::py {

// A new plain dict of the fields of `o`: Objects (of any subclass) become
// dicts, lists and dicts (and their subclasses) new plain lists and dicts,
// everything else stays as it is.
PyObject* object_to_dict(ObjectData* o);

}  // namespace zavlek::py
