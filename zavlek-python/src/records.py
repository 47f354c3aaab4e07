# The records of documents as Objects: the registry of the classes made
# from Object (one per record name), the kinds of records that documents
# hold, and the making of a document's Objects from the compact JSON text
# its records are written to (writer.h; documents.cpp hands it over).
#
# The interpreter's JSON reader makes the dicts and lists of the text (what
# `json.loads` makes); the description of each record kind, derived in C++
# from the record's field table (description.h), tells which of a record's
# values are records, lists or maps of records, and which are plain. A
# record's dict becomes its Object's fields as it is; its nested records
# become Objects when it is first read (settle), so a document's first
# access costs about what its `to_dict` does. Nothing made here refers to
# the document's C++ records: a record kept after its document is dropped
# holds its own values only.

# --- The registry ---------------------------------------------------------------------
# One class per record name for the whole process, made on first use,
# published in the package module "zavlek.rir" as it is made.
#
# Threads may make the class of one name at once: the first class stored
# is the one of the name, and a thread whose class lost takes it, so that
# every record of a name is an instance of one class. A class is stored
# before it is published, so that a failed publication never leads to a
# second class, and it counts as published only once its publication has
# ended: one that an exception of a signal handler cut short (Ctrl-C during
# the import or the assignment) is taken up again by the next use of the
# name, never left undone for good.

import sys
from importlib import import_module

CLASSES = {}
# The names whose publication has ended: the class was set on the package
# module, or the module could not be imported, or it refused the class
# (never tried again).
PUBLISHED = {}
# The document classes, which publication never replaces (they share their
# names with the root records).
PROTECTED = []

OBJECT_NEW = type.__getattribute__(Object, "__new__")
OBJECT_INIT = type.__getattribute__(Object, "__init__")


def protected(value):
    for kept in PROTECTED:
        if kept is value:
            return True
    return False


def protect_from_publication(cls):
    if not protected(cls):
        PROTECTED.append(cls)


def package_module():
    """The package module "zavlek.rir", or None where it cannot be imported.
    It is taken from sys.modules where it is, so that making classes does
    not run the import machinery and its locks."""
    module = sys.modules.get("zavlek.rir", MISSING)
    if module is not MISSING and module is not None:
        return module
    # A package module that fails to import publishes nothing, whatever it
    # raised; what signal handlers raise by custom during the import
    # (KeyboardInterrupt, SystemExit: no `Exception`) goes on.
    try:
        return import_module("zavlek.rir")
    except Exception:
        return None


def publish(name, cls):
    try:
        module = package_module()
        if module is not None and not protected(getattr(module, name, None)):
            setattr(module, name, cls)
    except Exception:
        # Refused by the module: the class stays registered, unpublished.
        PUBLISHED[name] = True
        raise
    PUBLISHED[name] = True


def class_for(name):
    """The class registered for the record name `name`, made and published on
    first use."""
    cls = CLASSES.get(name)
    if cls is None:
        made = type(name, (Object,), {"__module__": "zavlek.rir"})
        if not isinstance(made, type):
            raise type_mismatch(made, "type")
        cls = CLASSES.setdefault(name, made)
    if not isinstance(cls, type):
        raise type_mismatch(cls, "type")
    if name not in PUBLISHED:
        publish(name, cls)
    return cls


def make_classes(names):
    """Makes and publishes the classes of the record names `names`, in their
    order (a document's record names, each after the names of the records it
    holds, as records are made); the first failure ends it."""
    for name in names:
        class_for(name)


def instance(cls, name, fields, kind=None):
    """A new instance of the record class `cls` for the record name `name`
    holding the dict `fields`, whose nested records are still dicts where
    `kind` is given (the record's kind). A class that has gained a `__new__`
    or `__init__` of its own since it was made is called, as Python would
    call it, with a copy of the fields whose records are made; any other is
    given the fields as they are, its records made when it is first read."""
    if (type.__getattribute__(cls, "__new__") is not OBJECT_NEW
            or type.__getattribute__(cls, "__init__") is not OBJECT_INIT):
        fields = dict(fields)
        if kind is not None:
            made_fields(fields, kind.nested)
        return cls(name, fields)
    return new_object(cls, name, fields, None if kind is None else [kind])


def make_object(name, fields):
    """A new instance of the record class `name` holding the entries of the
    dict `fields` in its order."""
    return instance(class_for(name), name, dict(fields))


# --- Kinds of records ---------------------------------------------------------------------

RECORD = 0  # (RECORD, kind): a record of that kind
LIST = 1  # (LIST, shape): a list of such values
MAP = 2  # (MAP, shape): a dict of such values
CHOICE = 3  # (CHOICE, kinds): a record of one of these kinds, told by its first key


class Kind:
    """One kind of record: its name, its first key, and its fields that hold
    records, as (key, shape) pairs; every other field is plain."""

    __slots__ = ("name", "first", "nested", "cls")

    def __init__(self, name, first, nested):
        self.name = name
        self.first = first
        self.nested = nested
        self.cls = None


def describe(kinds, root):
    """The shape `root` of a value, with kinds in place of the indexes into
    `kinds` by which C++ describes them (description.cpp): `kinds` holds
    (name, first key, nested) triples, nested as (key, shape) pairs. None
    for a plain value."""
    made_kinds = [Kind(name, first, nested) for name, first, nested in kinds]

    def resolved(shape):
        op, arg = shape
        if op == RECORD:
            return (RECORD, made_kinds[arg])
        if op == CHOICE:
            return (CHOICE, tuple([made_kinds[index] for index in arg]))
        return (op, resolved(arg))

    for kind in made_kinds:
        kind.nested = tuple([(key, resolved(shape)) for key, shape in kind.nested])
    return None if root is None else resolved(root)


# --- Making Objects ---------------------------------------------------------------------
# A record's Object takes its dict as its fields, and the records its
# fields hold are made when it is first read. Until then its pending slot
# holds a list: the record's kind, then what each reader made of its
# values, in the order the readers finished. Threads, and signal handlers
# (which may run between any two bytecodes of their thread), may read one
# record at once: each makes Objects, lists and dicts of its own from the
# values the record holds (the document's, which nothing changes before
# the first made values are appended) and appends them to that list.
# Appending is one call of the interpreter, in which no other thread and no
# signal handler can run, so the first made values appended are the
# record's, for every reader, and each reader stores those in the fields
# where the document's values still stand. Every reader stores the same
# objects, so it does not matter which of them stores first, or whether one
# is cut short; and a list or dict of records is a new one, which no reader
# changes once a caller may hold it: callers may change it as they like.
# There is no lock, so nothing can be left held, by an interrupt or in a
# forked child.


def settle(obj, pending):
    """Makes the records that `obj` holds, a record of a document whose
    pending list is `pending`; see above."""
    fields = get_fields(obj)
    if len(pending) == 1:
        changes = []
        for key, shape in pending[0].nested:
            value = fields[key]
            if value is not None:
                new = made(value, shape)
                if new is not value:
                    changes.append((key, value, new))
        pending.append(changes)
    for key, value, new in pending[1]:
        if fields[key] is value:
            fields[key] = new
    set_pending(obj, None)


def record_class(kind):
    """The registered class of a record kind (kept with the kind: the
    registry never changes an entry)."""
    cls = kind.cls
    if cls is None:
        cls = kind.cls = class_for(kind.name)
    return cls


def made_record(raw, kind):
    """The Object of a record's dict, its nested records to be made when it is
    first read."""
    return instance(record_class(kind), kind.name, raw, kind if kind.nested else None)


def settled_record(raw, kind):
    """The Object of a record's dict that nothing shares yet, made after the
    records it holds, as a record is written after its fields."""
    made_fields(raw, kind.nested)
    return instance(record_class(kind), kind.name, raw)


def made_fields(fields, nested):
    """Makes the records of `fields`, a dict of fields that nothing shares."""
    for key, shape in nested:
        value = fields[key]
        if value is not None:
            fields[key] = made(value, shape)


def made(value, shape):
    """`value` of shape `shape` with its records made: the new Object of a
    record's dict, a new list or dict in place of one that holds records'
    dicts, or `value` itself where nothing is to be made."""
    op = shape[0]
    if op == RECORD:
        if type(value) is dict:
            return made_record(value, shape[1])
        return value
    if op == CHOICE:
        if type(value) is not dict:
            return value
        for kind in shape[1]:
            if kind.first in value:
                return made_record(value, kind)
        raise ValueError("a record of none of the kinds %s" % ", ".join([kind.name for kind in shape[1]]))
    inner = shape[1]
    if not value:
        return value
    # Copied at once: a list or dict that reaches a caller may change while
    # this runs (the values of a reader that lost, read late).
    if op == LIST:
        new = list(value)
        items = enumerate(new)
    else:
        new = dict(value)
        items = new.items()
    changed = False
    for key, item in items:
        if item is not None:
            item_made = made(item, inner)
            if item_made is not item:
                new[key] = item_made
                changed = True
    return new if changed else value


def value_of(buffer, shape, names=()):
    """The value of the compact JSON text in `buffer`, whose shape is `shape`
    (None: plain), and the classes of the record names `names` made first
    (make_classes): a record is made after the records it holds."""
    text = decoded(buffer)
    make_classes(names)
    value = json_value(text)
    if shape is None or value is None:
        return value
    if shape[0] == RECORD and type(value) is dict:
        value = settled_record(value, shape[1])
    else:
        value = made(value, shape)
    return value
