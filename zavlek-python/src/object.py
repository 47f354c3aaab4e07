# `Object`: the generic read-only record class, with its plain conversion
# (`to_dict`). Its per-record-name subclasses and the records of documents
# are made by records.py.
#
# An instance keeps three things in slots that no attribute reaches (their
# descriptors are taken out of the class once it is made): its type name,
# its fields as a dict in field order, and, for a record of a document
# whose nested records are not made yet, what they are made from (its
# pending list, which `settle(obj, pending)` of records.py takes; None once
# they are made). Every operation that reads values settles the instance
# first, so that reading gives the same values and identities as making the
# whole tree at once would; names (keys, length, membership) need no
# settling.
#
# The interpreter's own attribute lookup stays in charge of instances:
# fields are found by `__getattr__`, which it calls only once the class and
# the instance dict have nothing of that name, and on PyPy without raising
# anything first. So reading a field by name or by key costs about what a
# dict lookup does.


FIXED_NAMES = ["__type__", "keys", "values", "items", "to_dict"]
NEW_NAMES = ("type_name", "fields")

# Bounds the plain conversion of values built by Python code (a list holding
# itself, or very deep nesting); document trees stay far below it.
MAX_PLAIN_DEPTH = 1000


def checked_new(function):
    """The constructor `function` (cls, type_name, fields=None) with its class
    checked first, as no `Object.__new__(int, ...)` may make an instance of
    a foreign class, then its arguments bound with the module's texts."""

    def method(*args, **kwargs):
        cls = args[0] if args else None
        if not isinstance(cls, type) or not issubclass(cls, Object):
            name = cls.__name__ if isinstance(cls, type) else qualified_type_name(cls)
            raise TypeError("Object.__new__(%s): %s is not a subtype of Object" % (name, name))
        type_name, fields = bind("Object.__new__()", NEW_NAMES, 1, args[1:], kwargs)
        return function(cls, type_name, None if fields is MISSING else fields)

    return presented_as(method, function)


class Object:
    """A model instance: an ordered set of named fields plus the name of the model type it came from."""

    __slots__ = ("type_name", "fields", "pending")

    def __new__(cls, type_name, fields=None):
        type_name = exact_text(type_name, "type_name")
        if fields is None:
            own = {}
        elif not isinstance(fields, dict):
            raise type_mismatch(fields, "dict", "fields")
        else:
            # The entries as stored: a subclass's lookups and views play no
            # part, and no key is hashed again but as the `str` it becomes.
            own = {}
            for key, value in dict.items(fields):
                own[exact_text(key)] = value
        return new_object(cls, type_name, own, None)

    __new__ = checked_new(__new__)

    @property
    def __type__(self):
        """The name of the model this object was deserialized from."""
        _receiver(self)
        return get_type_name(self)

    @takes_no_arguments
    def __dir__(self):
        return FIXED_NAMES + list(_names(self))

    @takes_no_arguments
    def keys(self):
        """The field names, in the order they are declared on the model."""
        return list(_names(self))

    @takes_no_arguments
    def values(self):
        return list(_fields(self).values())

    @takes_no_arguments
    def items(self):
        return list(_fields(self).items())

    @takes_no_arguments
    def to_dict(self):
        """A plain, recursively converted `dict` \u2014 handy for `json.dumps` or `pprint`."""
        # Nested records not made yet hold plain values already.
        return plain_fields(_names(self), 0)

    @takes_no_arguments
    def __reduce__(self):
        # Pickling and copying are refused (cannot_pickle). Only this is
        # defined, so a subclass that defines its own still decides.
        _receiver(self)
        raise cannot_pickle(self)

    def __getitem__(self, name):
        fields = _fields(self)
        key = name if type(name) is str else _key(name)
        try:
            return fields[key]
        except KeyError:
            pass
        _check_key_text(key)
        raise KeyError(name)

    def __contains__(self, name):
        names = _names(self)
        key = name if type(name) is str else _key(name)
        if key in names:
            return True
        _check_key_text(key)
        return False

    def __len__(self):
        return len(_names(self))

    def __iter__(self):
        return iter(list(_names(self)))

    def __repr__(self):
        fields = _fields(self)
        # Counted here, not in a helper: each level of a deep repr is one
        # frame, as the interpreter's own limit counts them (nesting).
        depth = nesting.depth
        try:
            try:
                depth = entered(depth, " while getting the repr of an object")
                text = get_type_name(self) + "(" + ", ".join([name + "=" + repr(value) for name, value in fields.items()]) + ")"
            finally:
                nesting.depth = depth
        finally:
            nesting.depth = depth
        if not text.isascii():
            try:
                text.encode("utf-8")
            except UnicodeEncodeError:
                # Lone surrogates (only in reprs made by Python code): each
                # becomes one U+FFFD.
                text = "".join(["\ufffd" if "\ud800" <= c <= "\udfff" else c for c in text])
        return text

    def __getattr__(self, name):
        # Reached only when the class and the instance dict have no such
        # attribute.
        try:
            pending = get_pending(self)
        except AttributeError:
            raise no_attribute(qualified_type_name(self), name) from None
        if pending is not None:
            settle(self, pending)
        try:
            return get_fields(self)[name]
        except KeyError:
            pass
        raise no_attribute(get_type_name(self), name)

    def __eq__(self, other):
        fields = _fields(self)
        if not isinstance(other, Object):
            return False
        other_fields = _fields(other)
        if get_type_name(self) != get_type_name(other) or len(fields) != len(other_fields):
            return False
        # Every name before any value: names are exact texts, so comparing
        # them runs no Python code, and unequal names never reach a value's
        # __eq__.
        for name, other_name in zip(fields, other_fields):
            if name != other_name:
                return False
        # The interpreter's ==, then the truth of its result: no identity
        # shortcut, so a NaN field is unequal even to itself. Counted as the
        # repr is.
        depth = nesting.depth
        try:
            try:
                depth = entered(depth, " in comparison")
                for value, other_value in zip(fields.values(), other_fields.values()):
                    if not (value == other_value):
                        return False
            finally:
                nesting.depth = depth
        finally:
            nesting.depth = depth
        return True

    def __ne__(self, other):
        # Through the full comparison protocol, so that a reflected __eq__
        # takes part; the levels are counted there.
        _receiver(self)
        return not (self == other)

    __hash__ = None


NESTED_CODES.extend([Object.__repr__.__code__, Object.__eq__.__code__])

# The slots, reached only through their descriptors from here on.
get_type_name = Object.__dict__["type_name"].__get__
set_type_name = Object.__dict__["type_name"].__set__
get_fields = Object.__dict__["fields"].__get__
set_fields = Object.__dict__["fields"].__set__
get_pending = Object.__dict__["pending"].__get__
set_pending = Object.__dict__["pending"].__set__
del Object.type_name, Object.fields, Object.pending, Object.__slots__

allocate = object.__new__


def new_object(cls, type_name, fields, pending):
    """A new instance of `cls` (Object or a class made from it) holding these
    parts as they are: the constructor's work without its checks."""
    obj = allocate(cls)
    set_type_name(obj, type_name)
    set_fields(obj, fields)
    set_pending(obj, pending)
    return obj


def _receiver(self):
    """The checks every operation makes of its receiver: an Object made by
    its constructor (object.__new__ makes one with empty slots). Returns its
    pending list."""
    try:
        return get_pending(self)
    except TypeError:
        raise type_mismatch(self, "Object") from None
    except AttributeError:
        raise TypeError("uninitialised %s.%s instance: Object instances are made by calling the class"
                        % (type(self).__module__, type(self).__qualname__)) from None


def _names(self):
    """The fields of `self` as far as their names go (values may not be
    made yet)."""
    _receiver(self)
    return get_fields(self)


def _fields(self):
    pending = _receiver(self)
    if pending is not None:
        settle(self, pending)
    return get_fields(self)


def _key(name):
    """The key argument `name` of item access and membership: a `str`, else
    the type mismatch noted with the argument."""
    if not isinstance(name, str):
        raise type_mismatch(name, "str", "name")
    return str.__str__(name)


def _check_key_text(key):
    # A key that no field has: one that holds lone surrogates is refused as
    # any text that cannot be UTF-8 is.
    if not key.isascii():
        exact_text(key, "name")


# --- Plain conversion ---------------------------------------------------------------
# Objects (of any class made from Object) become dicts, lists and dicts
# (and their subclasses) new plain lists and dicts, everything else stays
# as it is. A record whose nested records are not made yet holds plain
# values already: it is copied as it is, nothing is made.


def plain_fields(fields, depth):
    plain = {}
    for name, value in fields.items():
        t = type(value)
        if t is str or t is int or t is float or t is bool or value is None:
            plain[name] = value
        else:
            plain[name] = plain_value(value, depth + 1)
    return plain


def plain_value(value, depth):
    t = type(value)
    if t is str or t is int or t is float or t is bool or value is None:
        return value
    if depth > MAX_PLAIN_DEPTH:
        raise RecursionError("maximum recursion depth exceeded while converting to a plain dict")
    if isinstance(value, Object):
        _receiver(value)
        return plain_fields(get_fields(value), depth)
    if t is list:
        return [plain_value(item, depth + 1) for item in value]
    if isinstance(value, list):
        return [plain_value(item, depth + 1) for item in list.__iter__(value)]
    if isinstance(value, dict):
        plain = {}
        for key, item in dict.items(value):
            plain[key] = plain_value(item, depth + 1)
        return plain
    return value
