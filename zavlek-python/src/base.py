# The foundations of the module's interpreted code: the texts of its
# errors, argument binding, and reading texts that C++ hands over.
#
# The module's .py files are run once per process, in the order base.py,
# object.py, records.py, documents.py, into one namespace (interpreted.cpp). Before they
# run, that namespace receives a copy of every builtin name, so that what
# Python code later does to the builtins never changes what this code does.
# A file uses only what the files before it define.

# --- Errors with fixed texts -------------------------------------------------------


def add_note(error, argument):
    """Attaches "while processing '{argument}'" to `error` through its
    `add_note` method; an exception without that method (or whose method
    fails) stays as it is."""
    try:
        note = error.add_note
    except Exception:
        return error
    try:
        note("while processing '%s'" % argument)
    except Exception:
        pass
    return error


def qualified_type_name(value):
    try:
        name = type(value).__qualname__
        if type(name) is str:
            return name
    except Exception:
        pass
    return type(value).__name__


def type_mismatch(value, expected, argument=None):
    """The TypeError "'{}' object is not an instance of '{}'" ("'None' is not
    an instance of '{}'"), with the note naming `argument` when given."""
    if value is None:
        text = "'None' is not an instance of '%s'" % expected
    else:
        text = "'%s' object is not an instance of '%s'" % (qualified_type_name(value), expected)
    error = TypeError(text)
    if argument is not None:
        add_note(error, argument)
    return error


def shown_name(name):
    """A name as an error text shows it: as it is, or its repr when it holds
    lone surrogates."""
    if not name.isascii():
        try:
            name.encode("utf-8")
        except UnicodeEncodeError:
            return repr(name)
    return name


def no_attribute(type_name, name):
    return AttributeError("'%s' object has no attribute '%s'" % (type_name, shown_name(name)))


def cannot_pickle(value):
    """For instances whose state lives outside any `__dict__`, which the
    interpreter's default reduction would save as nothing but their class."""
    return TypeError("cannot pickle '%s' object" % type(value).__name__)


def exact_text(value, argument=None):
    """The `str` holding the text of `value`, which must be a `str` (else the
    type mismatch, noted with `argument`): names are texts, so what a
    subclass adds never comes back. Lone surrogates raise
    UnicodeEncodeError, noted with `argument`: a text must be UTF-8."""
    if type(value) is not str:
        if not isinstance(value, str):
            raise type_mismatch(value, "str", argument)
        value = str.__str__(value)
    if not value.isascii():
        try:
            value.encode("utf-8")
        except UnicodeEncodeError as error:
            if argument is not None:
                add_note(error, argument)
            raise
    return value


# --- Nesting ------------------------------------------------------------------------
# Operations that recurse through values (repr, comparison) count how deep
# they are, so that a tree built deep or cyclic by Python code ends in
# RecursionError: the interpreter's own limit is not exact once the JIT has
# compiled the recursion.
#
# Each level keeps the count it found on entry and puts exactly that back
# when it ends, so an exception that a signal handler raises between any two
# of its bytecodes leaves the count as the level found it. It puts it back
# twice, the second time should the first be cut short: only two such
# exceptions within those few bytecodes could leave a level counted, and
# even that is healed where it would matter: past the limit, the levels
# that are really running are counted on the stack.

import sys
from sys import getrecursionlimit
from _thread import _local


class Nesting(_local):
    depth = 0


nesting = Nesting()

# The code of the functions that count levels (object.py).
NESTED_CODES = []


def entered(depth, where):
    """Counts one more level over `depth`, the count that its level found on
    entry; returns the count to put back (`depth`, or the levels really
    running below it where an interrupt had left one counted)."""
    depth += 1
    if depth > getrecursionlimit():
        depth = running_levels()
        if depth > getrecursionlimit():
            raise RecursionError("maximum recursion depth exceeded" + where)
    nesting.depth = depth
    return depth - 1


def running_levels():
    """The levels running in this thread, counted on its stack."""
    count = 0
    frame = sys._getframe(1)
    while frame is not None:
        code = frame.f_code
        for counted in NESTED_CODES:
            if code is counted:
                count += 1
        frame = frame.f_back
    return count


# --- Argument binding ---------------------------------------------------------------
# Every callable of the module binds its arguments by position or keyword
# with these texts, `full_name` being for instance "Object.__new__()".

MISSING = object()


def bind(full_name, names, required, args, kwargs):
    """The values of the parameters `names` (a tuple), the first `required` of
    them required, from a call's positional `args` and keyword `kwargs` (a
    dict or None); MISSING for an optional parameter not given."""
    count = len(names)
    given = len(args)
    if given > count:
        if required == count:
            takes = "takes %d" % count
        else:
            takes = "takes from %d to %d" % (required, count)
        raise TypeError("%s %s positional arguments but %d %s given"
                        % (full_name, takes, given, "was" if given == 1 else "were"))
    bound = list(args)
    while len(bound) < count:
        bound.append(MISSING)
    if kwargs:
        for key in kwargs:
            if key not in names:
                raise TypeError("%s got an unexpected keyword argument '%s'" % (full_name, key))
        for key, value in kwargs.items():
            index = names.index(key)
            if index < given or bound[index] is not MISSING:
                raise TypeError("%s got multiple values for argument '%s'" % (full_name, names[index]))
            bound[index] = value
    missing = ["'%s'" % names[i] for i in range(required) if bound[i] is MISSING]
    if missing:
        if len(missing) == 1:
            listed = missing[0]
        elif len(missing) == 2:
            listed = missing[0] + " and " + missing[1]
        else:
            listed = ", ".join(missing[:-1]) + ", and " + missing[-1]
        raise TypeError("%s missing %d required positional %s: %s"
                        % (full_name, len(missing), "argument" if len(missing) == 1 else "arguments", listed))
    return bound


def presented_as(method, function):
    """`method`, a wrapper that checks the arguments of a call before it
    calls `function`, made to bear the function's names, so that tracebacks
    and help() show them, and to show its signature, as any wrapper does
    that names the function it wraps (`__wrapped__`). Returns `method`."""
    method.__code__ = method.__code__.replace(co_name=function.__name__)
    method.__name__ = function.__name__
    method.__qualname__ = function.__qualname__
    method.__doc__ = function.__doc__
    method.__wrapped__ = function
    return method


def binding(full_name, function):
    """`function` as a callable that binds its arguments with the texts of
    `bind` under `full_name` (its parameters by position or keyword, those
    without a default required), then calls it."""
    code = function.__code__
    names = code.co_varnames[:code.co_argcount]
    defaults = function.__defaults__ or ()
    required = len(names) - len(defaults)

    def method(*args, **kwargs):
        bound = bind(full_name, names, required, args, kwargs)
        for i in range(required, len(names)):
            if bound[i] is MISSING:
                bound[i] = defaults[i - required]
        return function(*bound)

    return presented_as(method, function)


def takes_no_arguments(function):
    """`function`, of `self` alone, as a method that refuses arguments with
    the texts the interpreter gives for native methods of no arguments
    ("keys() takes no arguments (1 given)", "keys() takes no keyword
    arguments"), and whose signature shows `self` as theirs does: given by
    position only, `(self, /)`."""
    name = function.__name__
    function.__code__ = function.__code__.replace(co_posonlyargcount=1)

    def method(self, *args, **kwargs):
        if kwargs:
            raise TypeError(name + "() takes no keyword arguments")
        if args:
            raise TypeError("%s() takes no arguments (%d given)" % (name, len(args)))
        return function(self)

    return presented_as(method, function)


# --- Texts handed over from C++ -------------------------------------------------------
# A large text made in C++ (a document's JSON) reaches the interpreter as a
# one-shot buffer of the C++ text itself (handover.h), decoded here into
# the interpreter's own `str`, which then never passes through C: a `str`
# made through the C API is copied once more under PyPy, and one handed
# out by a C function gets a C-level copy of its whole text.
#
# The interpreter's own private modules make that fast; where one is
# missing, a slower way is taken and named in SLOW_PATHS (the tests fail
# then, so that an interpreter upgrade cannot slow the module silently).

SLOW_PATHS = []

try:
    from _codecs import utf_8_decode

    def decode(buffer):
        return utf_8_decode(buffer, None, True)[0]
except ImportError:
    SLOW_PATHS.append("text decoder: bytes.decode instead of _codecs.utf_8_decode")

    def decode(buffer):
        return bytes(buffer).decode("utf-8")


def decoded(buffer):
    """The text of a one-shot buffer of UTF-8 bytes; invalid UTF-8 raises
    UnicodeDecodeError. The buffer's text is freed as soon as the decoding
    ends, whether it succeeds or not: PyPy releases a view of it only when
    its collector finalizes the view, and a loop that drops each text would
    hold all of them until a major collection."""
    try:
        return decode(buffer)
    finally:
        buffer.release()

try:
    from _pypyjson import loads as _pypy_loads
    from json.decoder import JSONDecodeError as _json_error

    def json_value(text):
        """The value of the compact JSON text `text` (the JsonWriter's
        Compact style: NaN and the infinities as Python's tokens): the very
        dicts and lists that `json.loads` makes."""
        return _pypy_loads(text, _json_error)
except ImportError:
    SLOW_PATHS.append("JSON reader: json.loads instead of _pypyjson.loads")
    from json import loads as json_value


def read_json(buffer):
    """The value of the compact JSON text in `buffer`."""
    return json_value(decoded(buffer))


def run_signal_handlers():
    """PyPy's PyErr_CheckSignals runs no handler; the interpreter runs them
    whenever it runs interpreted code, so calling this does."""
