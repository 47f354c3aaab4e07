# The document classes of the submodule `rir`: LicenseClassifications,
# RepositoryConfiguration and RirResult, one class per document kind of one
# shape, made by `document_class`. A document is made only by its loaders;
# it owns its loaded records through a handle of documents.cpp, which loads
# and writes them, and answers like a read-only mapping of its root Object,
# made on first use and kept (records.py).
#
# The root Object is kept here, by the document, not by C: a tree that C
# holds outlives the collector's young generation, however soon it is
# dropped.

DOCUMENT_NAMES = ["from_yaml_str", "from_yaml_file", "to_json", "to_dict", "keys", "items"]

object_keys = Object.__dict__["keys"]
object_items = Object.__dict__["items"]
object_to_dict = Object.__dict__["to_dict"]
object_len = Object.__dict__["__len__"]
object_iter = Object.__dict__["__iter__"]
object_repr = Object.__dict__["__repr__"]
object_getitem = Object.__dict__["__getitem__"]
object_contains = Object.__dict__["__contains__"]
object_field = Object.__dict__["__getattr__"]

INHERITED_SLOTS = {name: getattr(object, name) for name in ("__getattribute__", "__setattr__", "__delattr__")}
# The receiver check of each document class.
RECEIVER_CHECKS = {}


class DocumentClass(type):
    """The class of the document classes, which are immutable: setting or
    deleting one of their attributes raises TypeError and changes nothing.

    They inherit `__getattribute__`, `__setattr__` and `__delattr__` from
    `object`, whose versions take any receiver; looked up on a document
    class they come checked, refusing a receiver that is not one of its
    documents (a document's state lives in slots that no attribute reaches).
    Instances still use the interpreter's own: only that keeps its fast
    attribute lookup."""

    def __getattribute__(cls, name):
        found = type.__getattribute__(cls, name)
        if name in INHERITED_SLOTS and found is INHERITED_SLOTS[name]:
            return checked_slot(RECEIVER_CHECKS[cls], name)
        return found

    def __setattr__(cls, name, value):
        raise TypeError("can't set attributes on type object '%s'" % type.__getattribute__(cls, "__name__"))

    def __delattr__(cls, name):
        raise TypeError("can't delete attributes on type object '%s'" % type.__getattribute__(cls, "__name__"))


def checked_slot(receiver, name):
    slot = INHERITED_SLOTS[name]

    def checked(self, *args):
        receiver(self)
        return slot(self, *args)

    checked.__name__ = name
    return checked


def document_class(index, name, natives):
    """The class of document kind `index`, named `name`. `natives` are the
    functions of documents.cpp: load(index, text, from_file), which reads a
    document from a text or the file at a path into a handle; json_text,
    its pretty JSON text, and plain_text, the compact JSON text of its root
    record, each as a one-shot buffer (base.py), the latter with the names
    of the records it holds in the order their classes are made
    (make_classes); root_shape, the description of its root record
    (records.py); copied, which reports a plain copy of its root's tree to
    the collector (memory.h)."""
    load, json_text, plain_text, root_shape, copied = natives
    full_name = "zavlek.rir." + name

    def receiver(self):
        """The handle of `self`, a document of this class made by a loader."""
        try:
            return get_handle(self)
        except TypeError:
            raise type_mismatch(self, name) from None
        except AttributeError:
            raise TypeError("uninitialised %s instance: documents are made by from_yaml_str and from_yaml_file"
                            % full_name) from None

    def node(self):
        """The root Object, made on first use and kept for the document's
        life, with the classes of every record the document holds."""
        handle = receiver(self)
        roots = get_roots(self)
        if len(roots) != 1:
            if not roots:
                buffer, names = plain_text(handle)
                # Other callers may make roots of their own meanwhile: the
                # first appended is the document's, as the first values
                # appended to a record's pending list are the record's
                # (records.py, Making Objects).
                roots.append(value_of(buffer, root_shape(handle), names))
            del roots[1:]
        return roots[0]

    def loaded(handle):
        document = allocate(cls)
        set_handle(document, handle)
        set_roots(document, [])
        return document

    def from_yaml_str(s):
        if not isinstance(s, str):
            raise type_mismatch(s, "str", "s")
        try:
            return loaded(load(index, s, False))
        except UnicodeEncodeError as error:
            raise add_note(error, "s")

    def from_yaml_file(path):
        if not isinstance(path, str):
            raise type_mismatch(path, "str", "path")
        try:
            return loaded(load(index, path, True))
        except UnicodeEncodeError as error:
            raise add_note(error, "path")

    @takes_no_arguments
    def to_json(self):
        return decoded(json_text(receiver(self)))

    @takes_no_arguments
    def to_dict(self):
        """The model as nested plain `dict`s and lists."""
        handle = receiver(self)
        roots = get_roots(self)
        if roots:
            plain = object_to_dict(roots[0])
            copied(handle)
            return plain
        # The same dicts and lists, read from the text the root would be
        # made of, without making any Object; the record classes are made
        # as the root's would be.
        buffer, names = plain_text(handle)
        return value_of(buffer, None, names)

    @takes_no_arguments
    def keys(self):
        return object_keys(node(self))

    @takes_no_arguments
    def items(self):
        return object_items(node(self))

    @takes_no_arguments
    def __dir__(self):
        return DOCUMENT_NAMES + object_keys(node(self))

    @takes_no_arguments
    def __reduce__(self):
        # Pickling and copying are refused (cannot_pickle).
        receiver(self)
        raise cannot_pickle(self)

    def __getitem__(self, key):
        receiver(self)
        # The key is checked before the root is made.
        if not isinstance(key, str):
            raise type_mismatch(key, "str", "name")
        return object_getitem(node(self), key)

    def __contains__(self, key):
        receiver(self)
        if not isinstance(key, str):
            raise type_mismatch(key, "str", "name")
        return object_contains(node(self), key)

    def __len__(self):
        return object_len(node(self))

    def __iter__(self):
        return object_iter(node(self))

    def __repr__(self):
        return object_repr(node(self))

    def __getattr__(self, attribute):
        # Reached only when the class has no such attribute: the root's
        # field, or AttributeError naming the root record, whose name is the
        # class's.
        try:
            get_handle(self)
        except AttributeError:
            raise no_attribute(name, attribute) from None
        return object_field(node(self), attribute)

    def __new__(cls, *args, **kwargs):
        raise TypeError("cannot create '%s' instances" % full_name)

    def __init_subclass__(cls, **kwargs):
        raise TypeError("type '%s' is not an acceptable base type" % full_name)

    namespace = {
        "__slots__": ("handle", "roots"),
        "__module__": "zavlek.rir",
        "from_yaml_str": staticmethod(binding(name + ".from_yaml_str()", from_yaml_str)),
        "from_yaml_file": staticmethod(binding(name + ".from_yaml_file()", from_yaml_file)),
        "to_json": to_json,
        "to_dict": to_dict,
        "keys": keys,
        "items": items,
        "__dir__": __dir__,
        "__reduce__": __reduce__,
        "__getitem__": __getitem__,
        "__contains__": __contains__,
        "__len__": __len__,
        "__iter__": __iter__,
        "__repr__": __repr__,
        "__getattr__": __getattr__,
        "__new__": __new__,
        "__init_subclass__": classmethod(__init_subclass__),
    }
    for attribute in namespace.values():
        function = getattr(attribute, "__func__", attribute)
        while callable(function):
            function.__qualname__ = name + "." + function.__name__
            function = getattr(function, "__wrapped__", None)
    cls = DocumentClass(name, (object,), namespace)
    get_handle = cls.__dict__["handle"].__get__
    set_handle = cls.__dict__["handle"].__set__
    get_roots = cls.__dict__["roots"].__get__
    set_roots = cls.__dict__["roots"].__set__
    for attribute in ("handle", "roots", "__slots__"):
        type.__delattr__(cls, attribute)
    RECEIVER_CHECKS[cls] = receiver
    protect_from_publication(cls)
    return cls
