import abc
import collections.abc
import inspect
import json
import math
import pydoc
import subprocess
import sys
import textwrap

import pytest

from zavlek.rir import Object

from helpers import run_python, uninitialised


def sample():
    return Object("A", {"x": 1, "y": "s"})


# --- construction -------------------------------------------------------------


@pytest.mark.parametrize(
    "args, kwargs",
    [(("A",), {}), (("A", None), {}), ((), {"type_name": "A"}), (("A",), {"fields": None}), (("A", {}), {})],
)
def test_construction_without_fields(args, kwargs):
    obj = Object(*args, **kwargs)
    assert len(obj) == 0
    assert obj.keys() == []
    assert repr(obj) == "A()"
    assert obj == Object("A")
    assert obj.__type__ == "A"


def test_construction_by_keyword():
    assert Object(type_name="A", fields={"x": 1}) == Object("A", {"x": 1})


def test_fields_keep_dict_order_and_values_unchanged():
    value = [1, 2]
    obj = Object("A", {"y": value, "x": None})
    assert obj.keys() == ["y", "x"]
    assert obj["y"] is value


def test_fields_dict_is_copied_but_values_are_shared():
    fields = {"x": [1]}
    obj = Object("A", fields)
    fields["y"] = 2
    del fields["x"]
    assert obj.keys() == ["x"]
    obj["x"].append(2)
    assert obj["x"] == [1, 2]


def test_dict_subclass_is_accepted():
    class D(dict):
        pass

    assert Object("A", D(x=1)) == Object("A", {"x": 1})


class HashesOnce:
    """A key whose hash works once (when its dict is made) and then fails."""

    def __init__(self):
        self.hashed = 0

    def __hash__(self):
        self.hashed += 1
        if self.hashed > 1:
            raise RuntimeError("hashed again")
        return 1


class Overriding(dict):
    """A dict whose lookups and views say something else than its entries."""

    def __getitem__(self, key):
        return "overridden"

    def keys(self):
        return ["overridden"]

    def values(self):
        return ["overridden"]

    def items(self):
        return [("overridden", "overridden")]

    def __iter__(self):
        return iter(["overridden"])


def test_construction_takes_the_entries_of_a_dict_subclass():
    obj = Object("A", Overriding(x=1, y=[2]))
    assert obj.keys() == ["x", "y"]
    assert obj.values() == [1, [2]]


def test_construction_never_hashes_the_keys_again():
    # The key is refused for its type; hashing it again would raise (and
    # must never take the interpreter down).
    with pytest.raises(TypeError) as info:
        Object("A", {HashesOnce(): 1})
    assert str(info.value) == "'HashesOnce' object is not an instance of 'str'"


@pytest.mark.parametrize(
    "call, text, note",
    [
        (lambda: Object(5), "'int' object is not an instance of 'str'", "type_name"),
        (lambda: Object(None), "'None' is not an instance of 'str'", "type_name"),
        (lambda: Object(b"A"), "'bytes' object is not an instance of 'str'", "type_name"),
        (lambda: Object("A", []), "'list' object is not an instance of 'dict'", "fields"),
        (lambda: Object("A", fields=5), "'int' object is not an instance of 'dict'", "fields"),
        (lambda: Object("A", {1: 2}), "'int' object is not an instance of 'str'", None),
        (lambda: Object("A", {"x": 1, None: 2}), "'None' is not an instance of 'str'", None),
    ],
)
def test_construction_type_mismatch(call, text, note):
    with pytest.raises(TypeError) as info:
        call()
    assert str(info.value) == text
    notes = getattr(info.value, "__notes__", None)
    if hasattr(BaseException, "add_note"):
        assert notes == (["while processing '%s'" % note] if note else None)
    else:
        assert notes is None


@pytest.mark.parametrize(
    "call, text",
    [
        (lambda: Object(), "Object.__new__() missing 1 required positional argument: 'type_name'"),
        (lambda: Object(fields={}), "Object.__new__() missing 1 required positional argument: 'type_name'"),
        (lambda: Object("A", None, 3), "Object.__new__() takes from 1 to 2 positional arguments but 3 were given"),
        (lambda: Object("A", None, 3, 4), "Object.__new__() takes from 1 to 2 positional arguments but 4 were given"),
        (lambda: Object("A", name=1), "Object.__new__() got an unexpected keyword argument 'name'"),
        (lambda: Object(fields=None, other=1), "Object.__new__() got an unexpected keyword argument 'other'"),
        (lambda: Object("A", type_name="B"), "Object.__new__() got multiple values for argument 'type_name'"),
        (lambda: Object("A", None, fields={}), "Object.__new__() got multiple values for argument 'fields'"),
        # The order of the checks: too many positional arguments first, then
        # unknown keywords, then repeated ones, then missing ones.
        (lambda: Object("A", None, 3, bad=1), "Object.__new__() takes from 1 to 2 positional arguments but 3 were given"),
        (lambda: Object("A", type_name="B", bad=1), "Object.__new__() got an unexpected keyword argument 'bad'"),
        (lambda: Object(bad=1), "Object.__new__() got an unexpected keyword argument 'bad'"),
    ],
)
def test_argument_binding_texts(call, text):
    with pytest.raises(TypeError) as info:
        call()
    assert str(info.value) == text


def test_names_given_as_str_subclasses_come_back_as_str():
    class Name(str):
        pass

    obj = Object(Name("A"), {Name("x"): 1})
    assert type(obj.__type__) is str and obj.__type__ == "A"
    names = obj.keys() + list(obj) + [obj.items()[0][0], obj.__dir__()[-1]] + list(obj.to_dict())
    assert names == ["x"] * 5
    assert all(type(name) is str for name in names)
    assert repr(obj) == "A(x=1)"


@pytest.mark.parametrize(
    "call, note",
    [
        (lambda: Object("A\udc80"), "type_name"),
        (lambda: Object("A", {"\ud800": 1}), None),
        (lambda: sample()["\udc80"], "name"),
        (lambda: "\udc80" in sample(), "name"),
    ],
)
def test_surrogates_raise_with_the_note_of_their_argument(call, note):
    with pytest.raises(UnicodeEncodeError) as info:
        call()
    expected = ["while processing '%s'" % note] if note and hasattr(BaseException, "add_note") else None
    assert getattr(info.value, "__notes__", None) == expected


def test_surrogates_are_refused():
    with pytest.raises(UnicodeEncodeError):
        Object("A\udc80")
    with pytest.raises(UnicodeEncodeError):
        Object("A", {"\ud800": 1})
    with pytest.raises(UnicodeEncodeError):
        sample()["\udc80"]


# --- mapping behaviour ----------------------------------------------------------


def test_mapping_views():
    obj = sample()
    assert repr(obj) == "A(x=1, y='s')"
    assert obj.keys() == ["x", "y"]
    assert obj.values() == [1, "s"]
    assert obj.items() == [("x", 1), ("y", "s")]
    assert list(obj) == ["x", "y"]
    assert len(obj) == 2
    assert obj.__type__ == "A"
    assert obj["x"] == 1
    assert obj.y == "s"
    assert "x" in obj and "z" not in obj


@pytest.mark.parametrize("name", ["keys", "values", "items", "to_dict", "__dir__"])
def test_methods_of_no_arguments_refuse_arguments_as_native_methods_do(name):
    method = getattr(sample(), name)
    with pytest.raises(TypeError) as info:
        method(1)
    assert str(info.value) == "%s() takes no arguments (1 given)" % name
    with pytest.raises(TypeError) as info:
        method(1, x=2)
    assert str(info.value) == "%s() takes no keyword arguments" % name
    assert str(inspect.signature(method)) == "()"
    assert (method.__name__, method.__qualname__) == (name, "Object." + name)


def test_views_are_new_lists():
    obj = sample()
    keys = obj.keys()
    keys.append("z")
    obj.values().clear()
    assert obj.keys() == ["x", "y"]
    assert obj.values() == [1, "s"]
    assert obj.keys() is not obj.keys()


@pytest.mark.parametrize("key", [1, None, b"x", ("x",)])
def test_non_str_keys_raise_type_error(key):
    obj = sample()
    with pytest.raises(TypeError) as info:
        obj[key]
    assert "object is not an instance of 'str'" in str(info.value) or "is not an instance of 'str'" in str(info.value)
    with pytest.raises(TypeError):
        key in obj


def test_missing_key_and_attribute():
    obj = Object("Rec", {"x": 1})
    with pytest.raises(KeyError) as info:
        obj["missing"]
    assert info.value.args == ("missing",)
    with pytest.raises(AttributeError) as info:
        obj.missing
    # The text names the record name, not the class.
    assert str(info.value) == "'Rec' object has no attribute 'missing'"


def test_lookup_is_exact_and_case_sensitive():
    obj = Object("A", {"Name": 1, "name": 2, "é": 3})
    assert obj["name"] == 2
    assert obj["Name"] == 1
    assert obj["é"] == 3
    assert "NAME" not in obj
    # A key built at run time (not the same str object) is found by text.
    assert obj["".join(["na", "me"])] == 2


def test_class_attributes_win_over_fields():
    obj = Object("A", {"keys": 1, "__type__": 2, "to_dict": 3, "plain": 4})
    assert callable(obj.keys)
    assert obj["keys"] == 1
    assert obj.__type__ == "A"
    assert obj["__type__"] == 2
    assert obj.plain == 4


def test_dir_lists_methods_then_fields_unsorted():
    obj = Object("A", {"zeta": 1, "alpha": 2})
    assert obj.__dir__() == ["__type__", "keys", "values", "items", "to_dict", "zeta", "alpha"]
    assert dir(obj) == sorted(["__type__", "keys", "values", "items", "to_dict", "zeta", "alpha"])


def test_repr_of_nested_values_and_failing_repr():
    class Bad:
        def __repr__(self):
            raise RuntimeError("no repr")

    assert repr(Object("A", {"o": Object("B", {"l": [1]}), "n": None})) == "A(o=B(l=[1]), n=None)"
    with pytest.raises(RuntimeError, match="no repr"):
        repr(Object("A", {"b": Bad()}))


@pytest.mark.parametrize(
    "text, shown",
    [
        ("x\udc80y", "x\ufffdy"),
        ("\ud800\udfff", "\ufffd\ufffd"),  # a pair of lone surrogates is two characters
        ("a\udcff\u20ac\U0001f600", "a\ufffd\u20ac\U0001f600"),
    ],
)
def test_repr_replaces_each_lone_surrogate_by_one_replacement_character(text, shown):
    class Odd:
        def __repr__(self):
            return text

    assert repr(Object("A", {"o": Odd()})) == "A(o=%s)" % shown


def test_repr_replaces_lone_surrogates():
    class Odd:
        def __repr__(self):
            return "x\udc80y"

    text = repr(Object("A", {"o": Odd()}))
    assert text.startswith("A(o=x") and text.endswith("y)")
    assert "\udc80" not in text
    assert "\ufffd" in text


# --- immutability -----------------------------------------------------------------


def test_instances_of_object_refuse_attributes():
    obj = sample()
    with pytest.raises(AttributeError):
        obj.extra = 1
    with pytest.raises(AttributeError):
        obj.x = 2
    with pytest.raises(AttributeError):
        obj.keys = 2
    with pytest.raises(AttributeError):
        del obj.x
    assert obj.x == 1


def test_instances_of_object_have_no_attribute_dict():
    # The interpreter may keep a dict beside a native instance; neither its
    # `__dict__` nor what object.__setattr__ writes into it may show through.
    obj = sample()
    with pytest.raises(AttributeError) as info:
        obj.__dict__
    assert str(info.value) == "'A' object has no attribute '__dict__'"
    with pytest.raises(TypeError):
        vars(obj)
    for name, value in [("x", 2), ("extra", 3), ("keys", 4)]:
        try:
            object.__setattr__(obj, name, value)
        except (TypeError, AttributeError):
            pass
    assert obj.x == 1
    assert callable(obj.keys)
    with pytest.raises(AttributeError):
        obj.extra
    # A field of that name is still reachable as an attribute.
    assert Object("A", {"__dict__": 5}).__dict__ == 5


def test_subclasses_keep_their_instance_dict():
    class Sub(Object):
        pass

    obj = Sub("A", {"x": 1, "y": 2})
    assert type(obj) is Sub
    obj.extra = 3
    obj.x = 10  # an instance attribute takes precedence over the field
    assert obj.extra == 3
    assert obj.x == 10
    assert obj["x"] == 1
    assert obj.y == 2
    assert obj.__dict__ == {"extra": 3, "x": 10}
    assert vars(obj) is obj.__dict__
    obj.__dict__ = {"y": 20}
    assert obj.y == 20 and obj.x == 1


def test_subclass_with_own_constructor():
    class Named(Object):
        def __init__(self, type_name, fields=None):
            self.seen = type_name

    obj = Named("A", {"x": 1})
    assert obj.seen == "A" and obj.x == 1


# --- equality and hashing -------------------------------------------------------------


@pytest.mark.parametrize(
    "left, right, equal",
    [
        (Object("A"), Object("A"), True),
        (Object("A", {"x": 1}), Object("A", {"x": 1.0}), True),
        (Object("A", {"x": 1}), Object("B", {"x": 1}), False),
        (Object("A", {"x": 1, "y": 2}), Object("A", {"y": 2, "x": 1}), False),
        (Object("A", {"x": 1}), Object("A", {"x": 1, "y": 2}), False),
        (Object("A", {"x": 1}), Object("A", {"z": 1}), False),
        (Object("A", {"x": [Object("B")]}), Object("A", {"x": [Object("B")]}), True),
        (Object("A"), 5, False),
        (Object("A"), {"x": 1}, False),
    ],
)
def test_equality(left, right, equal):
    assert (left == right) is equal
    assert (left != right) is (not equal)


def test_equality_ignores_the_classes():
    class Sub(Object):
        pass

    assert Sub("A", {"x": 1}) == Object("A", {"x": 1})
    assert Object("A", {"x": 1}) == Sub("A", {"x": 1})


def test_equality_uses_the_values_own_comparison():
    nan = math.nan
    obj = Object("A", {"x": nan})
    assert obj != Object("A", {"x": nan})  # no identity shortcut

    class Boom:
        def __eq__(self, other):
            raise RuntimeError("compare")

    with pytest.raises(RuntimeError, match="compare"):
        Object("A", {"x": Boom()}) == Object("A", {"x": 1})
    # Every name is compared before any value: names that differ anywhere
    # make the instances unequal without a value's comparison.
    assert Object("A", {"x": Boom(), "y": 1}) != Object("A", {"x": 1, "z": 1})
    assert not (Object("A", {"x": Boom(), "y": 1}) == Object("A", {"x": 1, "z": 1}))


def test_not_equal_goes_through_the_full_comparison_protocol():
    class AlwaysEqual(Object):
        def __eq__(self, other):
            return True

    assert not (Object("A") != AlwaysEqual("B"))
    assert not (AlwaysEqual("B") != Object("A"))


def test_ordering_and_hashing_are_refused():
    with pytest.raises(TypeError):
        Object("A") < Object("A")
    with pytest.raises(TypeError):
        Object("A") >= Object("A")
    with pytest.raises(TypeError):
        hash(Object("A"))
    with pytest.raises(TypeError):
        {Object("A")}


def test_signatures():
    # What help(), inspect and editors show: the constructor's parameters,
    # and methods that take their receiver alone, by position.
    assert str(inspect.signature(Object)) == "(type_name, fields=None)"
    for name in ("keys", "values", "items", "to_dict", "__dir__"):
        assert str(inspect.signature(getattr(Object, name))) == "(self, /)", name
        assert str(inspect.signature(getattr(sample(), name))) == "()", name
    assert "Object(type_name, fields=None)" in pydoc.render_doc(Object, renderer=pydoc.plaintext)


@pytest.mark.parametrize("base", [abc.ABC, collections.abc.Mapping], ids=lambda c: c.__name__)
def test_subclassed_with_a_base_of_another_metaclass(base):
    class Mixed(Object, base):
        pass

    obj = Mixed("A", {"x": 1})
    assert isinstance(obj, Object) and isinstance(obj, base)
    assert (obj.x, obj["x"], obj.keys(), len(obj)) == (1, 1, ["x"], 1)
    assert obj == Object("A", {"x": 1})


# --- plain conversion -------------------------------------------------------------------


def test_to_dict_converts_objects_lists_and_dicts_recursively():
    inner = Object("B", {"v": 1})
    t = (inner,)
    s = "text"
    obj = Object("A", {"l": [inner, [inner]], "d": {"k": inner, 1: [inner]}, "t": t, "s": s, "n": None})
    plain = obj.to_dict()
    assert plain == {"l": [{"v": 1}, [{"v": 1}]], "d": {"k": {"v": 1}, 1: [{"v": 1}]}, "t": t, "s": s, "n": None}
    assert type(plain) is dict
    assert type(plain["l"][0]) is dict
    assert plain["t"] is t and plain["t"][0] is inner  # tuples are kept as they are
    assert plain["s"] is s


def test_to_dict_returns_new_containers():
    lst = [1]
    obj = Object("A", {"l": lst})
    assert obj.to_dict()["l"] is not lst


def test_to_dict_of_container_subclasses_gives_plain_containers():
    class L(list):
        pass

    class D(dict):
        pass

    plain = Object("A", {"l": L([1]), "d": D(a=1)}).to_dict()
    assert type(plain["l"]) is list and type(plain["d"]) is dict


def test_to_dict_ignores_python_overrides():
    class Sub(Object):
        def to_dict(self):
            return "overridden"

    plain = Object("A", {"s": Sub("B", {"x": 1})}).to_dict()
    assert plain == {"s": {"x": 1}}


def plain_reference(value):
    if isinstance(value, Object):
        return {name: plain_reference(item) for name, item in value.items()}
    if isinstance(value, list):
        return [plain_reference(item) for item in value]
    if isinstance(value, dict):
        return {key: plain_reference(item) for key, item in value.items()}
    return value


def mixed_tree(width, depth):
    leaves = ["s", 1, 2.5, None, True, (1, "t"), b"b", frozenset([1])]
    if depth == 0:
        return leaves[width % len(leaves)]
    kids = [mixed_tree(width + i, depth - 1) for i in range(width % 4)]
    kind = (width + depth) % 4
    if kind == 0:
        return kids
    if kind == 1:
        return {(i, "k") if i % 2 else "k%d" % i: kid for i, kid in enumerate(kids)}
    if kind == 2:
        return Object("R%d" % depth, {"f%d" % i: kid for i, kid in enumerate(kids)})
    return Object("E")


def nested_dicts(depth):
    value = {"leaf": True}
    for i in range(depth):
        value = {"d%d" % i: value, "n": i}
    return value


class Text(str):
    pass


def same_shape(left, right):
    # Equal, with containers of the same exact types and leaves that are the
    # very objects of the source.
    assert type(left) is type(right)
    if isinstance(left, dict):
        assert list(left) == list(right)
        assert all(a is b for a, b in zip(left, right))
        for a, b in zip(left.values(), right.values()):
            same_shape(a, b)
    elif isinstance(left, list):
        assert len(left) == len(right)
        for a, b in zip(left, right):
            same_shape(a, b)
    else:
        assert left is right


@pytest.mark.parametrize(
    "value",
    [
        [],
        {},
        Object("E"),
        list(range(1000)),
        {i: str(i) for i in range(300)},
        Object("Wide", {"f%d" % i: [i] for i in range(300)}),
        [[[]] * 3] * 300,
        [mixed_tree(width, 5) for width in range(40)],
        nested_dicts(300),
        {"o": Object("B", {"d": {"k": [Object("C")]}}), "l": [{"x": {}}], "s": Text("t"), "n": None, 2: 2.5},
    ],
    ids=[
        "empty list", "empty dict", "empty object", "long list", "long dict", "wide object", "nested lists", "mixed",
        "nested dicts", "dict of objects, lists and subclassed leaves",
    ],
)
def test_to_dict_matches_the_plain_rules(value):
    source = Object("A", {"v": value, "again": value})
    plain = source.to_dict()
    same_shape(plain, plain_reference(source))
    assert plain["v"] is not plain["again"] or not isinstance(value, (list, dict, Object))


def test_to_dict_raises_what_hashing_a_key_raises():
    # The new dict hashes its keys; what that raises comes out unchanged.
    with pytest.raises(RuntimeError, match="hashed again"):
        Object("A", {"d": [{HashesOnce(): 1}]}).to_dict()


def test_to_dict_takes_the_entries_of_a_dict_subclass():
    assert Object("A", {"d": Overriding(x=1)}).to_dict() == {"d": {"x": 1}}


def test_to_dict_refuses_an_uninitialised_instance_inside():
    inner = uninitialised(Object)
    with pytest.raises(TypeError, match="uninitialised"):
        Object("A", {"l": [1, inner]}).to_dict()


@pytest.mark.parametrize("kind", ["list", "dict"])
def test_to_dict_stops_on_cycles(kind):
    if kind == "list":
        container = []
        container.append(container)
    else:
        container = {}
        container["self"] = container
    with pytest.raises(RecursionError):
        Object("A", {"c": container}).to_dict()


def test_to_dict_handles_deep_but_finite_nesting():
    value = "leaf"
    for _ in range(200):
        value = [value]
    plain = Object("A", {"v": value}).to_dict()
    depth = 0
    node = plain["v"]
    while isinstance(node, list):
        node = node[0]
        depth += 1
    assert depth == 200 and node == "leaf"


# --- instances made without the constructor -------------------------------------------------


def test_uninitialised_instance_fails_cleanly():
    obj = uninitialised(Object)
    for operation in [
        repr,
        len,
        iter,
        lambda o: o["x"],
        lambda o: "x" in o,
        lambda o: o.keys(),
        lambda o: o.values(),
        lambda o: o.items(),
        lambda o: o.to_dict(),
        lambda o: o.__dir__(),
        lambda o: o.__type__,
        lambda o: o == Object("A"),
        lambda o: Object("A") == o,
        lambda o: o != Object("A"),
    ]:
        with pytest.raises(TypeError, match="uninitialised"):
            operation(obj)
    with pytest.raises(AttributeError):
        obj.missing
    del obj


# --- deep and cyclic trees built by Python code ---------------------------------------------


def deep(levels, leaf=None):
    obj = Object("A", {"x": leaf})
    for _ in range(levels):
        obj = Object("A", {"x": obj})
    return obj


def cyclic():
    items = []
    obj = Object("A", {"l": items})
    items.append(obj)
    return obj


@pytest.mark.parametrize(
    "operation",
    [
        lambda: repr(deep(2000)),
        lambda: deep(2000) == deep(2000),
        lambda: deep(2000) != deep(2000),
        lambda: cyclic() == cyclic(),
        lambda: cyclic() != cyclic(),
    ],
    ids=["repr deep", "== deep", "!= deep", "== cyclic", "!= cyclic"],
)
def test_runaway_recursion_raises_recursion_error(operation):
    with pytest.raises(RecursionError):
        operation()


def test_recursion_guards_leave_ordinary_depths_alone():
    assert repr(deep(50)).startswith("A(x=A(x=")
    assert deep(50) == deep(50)
    assert deep(50, 1) != deep(50, 2)
    assert repr(cyclic()) == "A(l=[A(l=[...])])"
    # The guards are released on the way out: a failure deep down leaves no
    # depth behind.
    for _ in range(3):
        with pytest.raises(RecursionError):
            repr(deep(2000))
    assert repr(deep(200)).count("A(") == 201


@pytest.mark.parametrize("excess", [0, 1, 1000])
def test_a_nesting_count_left_too_high_is_counted_again_from_the_stack(excess):
    # A count left at or past the limit (as two interrupts within a few
    # bytecodes of one level could leave it) never makes repr or comparison
    # of a shallow record raise RecursionError: past the limit, the levels
    # really running are counted, and the count ends at zero.
    nesting = Object.__dict__["keys"].__globals__["nesting"]
    operations = [
        (lambda: repr(deep(3)), "A(x=A(x=A(x=A(x=None))))"),
        (lambda: deep(3) == deep(3), True),
        (lambda: deep(3) != deep(3, 1), True),
    ]
    try:
        for operation, expected in operations:
            nesting.depth = sys.getrecursionlimit() + excess
            assert operation() == expected
            assert nesting.depth == 0
    finally:
        nesting.depth = 0


# Runs one runaway recursion again and again (its name and how often are
# the arguments); prints, as JSON, what each attempt raised, as "type: text"
# (null for an attempt that raised nothing). The trees are made as above.
RUNAWAY = """
import json, sys
from zavlek.rir import Object


""" + inspect.getsource(deep) + "\n\n" + inspect.getsource(cyclic) + """

OPERATIONS = {
    "repr deep": lambda: repr(deep(3000)),
    "== deep": lambda: deep(3000) == deep(3000),
    "!= deep": lambda: deep(3000) != deep(3000),
    "== cyclic": lambda: cyclic() == cyclic(),
    "!= cyclic": lambda: cyclic() != cyclic(),
}
outcomes = []
for _ in range(int(sys.argv[2])):
    try:
        OPERATIONS[sys.argv[1]]()
        outcomes.append(None)
    except Exception as error:
        outcomes.append("%s: %s" % (type(error).__name__, error))
print(json.dumps(outcomes))
"""


@pytest.mark.parametrize("run_as", ["-c", "file"])
@pytest.mark.parametrize(
    "operation, where",
    [
        ("repr deep", " while getting the repr of an object"),
        ("== deep", " in comparison"),
        ("!= deep", " in comparison"),
        ("== cyclic", " in comparison"),
        ("!= cyclic", " in comparison"),
    ],
)
def test_runaway_recursion_ends_in_the_modules_recursion_error(operation, where, run_as, tmp_path):
    # Every attempt ends in RecursionError, and counting the levels on the
    # stack past the limit never lets a genuinely runaway recursion go on:
    # once the interpreter has compiled the recursion, it ends at the
    # module's count, with its text. (Until then the interpreter's own limit
    # may come first, so only the last attempts show the text.) Where the
    # interpreter's limit is met depends on the frames below, so the script
    # runs both as given on the command line and as a program file.
    if run_as == "-c":
        result = run_python(RUNAWAY, operation, 40)
    else:
        script = tmp_path / "runaway.py"
        script.write_text(textwrap.dedent(RUNAWAY))
        result = subprocess.run([sys.executable, str(script), operation, "40"], capture_output=True, text=True,
                                timeout=60)
    assert result.returncode == 0, result.stderr
    outcomes = json.loads(result.stdout)
    assert all(outcome is not None and outcome.startswith("RecursionError: ") for outcome in outcomes), outcomes
    assert outcomes[-10:] == ["RecursionError: maximum recursion depth exceeded" + where] * 10, outcomes


def test_to_dict_does_not_depend_on_the_live_builtins():
    # The interpreted builder behind to_dict looks nothing up in the builtins
    # at run time: replacing them neither changes nor breaks the result.
    run = run_python(
        """
        import builtins
        from zavlek.rir import Object
        obj = Object("A", {"l": [1, Object("B", {"y": 2})], "d": {"k": [3]}})
        expected = {"l": [1, {"y": 2}], "d": {"k": [3]}}
        saved = {name: getattr(builtins, name) for name in ("len", "range", "object", "enumerate")}
        def broken(*args):
            raise AssertionError("a builtin was used")
        for first in (True, False):
            # First before the builder is made, then after.
            for name in saved:
                setattr(builtins, name, broken)
            try:
                result = obj.to_dict()
            finally:
                for name, value in saved.items():
                    setattr(builtins, name, value)
            assert result == expected, result
        print("ok")
        """
    )
    assert run.stdout.strip() == "ok", run.stderr
