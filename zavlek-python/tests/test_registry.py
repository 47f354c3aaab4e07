"""Record classes: conversion of records through the Python writer, the
registry of generated classes and their publication on zavlek.rir.

The records here are hand-made (the test-only hook module drives the writer
with them); document records are covered with the documents."""
import math
import sys

import pytest

import zavlek.rir
from zavlek.rir import LicenseClassifications, Object, RepositoryConfiguration, RirResult


def test_record_becomes_instance_of_its_generated_class(hooks):
    record = hooks.sample()
    cls = type(record)
    assert cls.__name__ == "HookRecord"
    assert cls.__module__ == "zavlek.rir"
    assert cls.__bases__ == (Object,)
    assert isinstance(record, Object)
    assert record.__type__ == "HookRecord"


def test_record_fields_in_declaration_order_with_their_python_types(hooks):
    record = hooks.sample()
    assert record.keys() == ["id", "count", "ratio", "flag", "tags", "child", "extra", "run", "missing"]
    assert record.id == "MIT"
    assert record.count == 7 and type(record.count) is int
    assert record.ratio == 0.5 and type(record.ratio) is float
    assert record.flag is True
    assert record.tags == ["a", "bé"] and type(record.tags) is list
    assert record.missing is None
    # A nested record names its own class.
    assert type(record.child).__name__ == "HookChild"
    assert record.child == Object("HookChild", {"name": "free", "score": 1.5})
    # A map without a hint is a plain dict, in the order written.
    assert type(record.extra) is dict
    assert list(record.extra.items()) == [("b", 1), ("a", None)]
    # A map with a hint becomes an Object of the class the hint names.
    assert type(record.run).__name__ == "HookRun"
    assert record.run.keys() == ["start_time", "environment"]
    assert type(record.run.environment) is type(record.child)


def test_scalars(hooks):
    values = hooks.scalars()
    assert values[0] == 2**64 - 1
    assert values[1] == -(2**63)
    assert math.isnan(values[2])
    assert values[3] == -math.inf
    assert values[4:] == ["", "plain ascii text", "ž€😀"]
    assert all(type(v) is str for v in values[4:])


def test_same_name_same_class_and_new_objects(hooks):
    first, second = hooks.sample(), hooks.sample()
    assert first is not second
    assert type(first) is type(second)
    assert type(first.child) is type(second.child)
    assert first == second
    assert first.tags is not second.tags


def test_generated_classes_are_published(hooks):
    record = hooks.sample()
    assert zavlek.rir.HookRecord is type(record)
    assert zavlek.rir.HookChild is type(record.child)
    assert zavlek.rir.HookRun is type(record.run)


def test_list_of_records_has_exact_length(hooks):
    records = hooks.many(50)
    assert type(records) is list and len(records) == 50
    assert [r.count for r in records] == list(range(50))
    assert hooks.many(0) == []


def test_deriving_from_a_generated_class(hooks):
    cls = type(hooks.sample())

    class Mine(cls):
        pass

    obj = Mine("X", {"a": 1})
    obj.note = "kept"
    assert obj.a == 1 and obj.note == "kept" and isinstance(obj, Object)


def test_make_object_copies_the_dict(hooks):
    fields = {"a": 1}
    obj = hooks.make("HookMade", fields)
    fields["b"] = 2
    assert type(obj).__name__ == "HookMade"
    assert obj.keys() == ["a"]


@pytest.mark.parametrize("cls", [LicenseClassifications, RepositoryConfiguration, RirResult], ids=lambda c: c.__name__)
def test_publication_never_replaces_a_document_class(hooks, cls):
    # A root record shares its name with its document class: its record
    # class is registered, but zavlek.rir keeps the document class.
    record = hooks.make(cls.__name__, {"x": 1})
    assert type(record).__name__ == cls.__name__
    assert type(record) is not cls
    assert zavlek.rir.__dict__[cls.__name__] is cls
    # The registry keeps the record class for later records of that name.
    assert type(hooks.make(cls.__name__, {})) is type(record)


def test_publication_replaces_other_attributes(hooks):
    zavlek.rir.HookReplaced = "placeholder"
    obj = hooks.make("HookReplaced", {})
    assert zavlek.rir.HookReplaced is type(obj)


def test_publication_without_package_module(hooks, monkeypatch):
    # With no importable zavlek.rir, conversion works and publishes nothing;
    # the class is not published later either.
    monkeypatch.setitem(sys.modules, "zavlek.rir", None)
    obj = hooks.make("HookUnpublished", {"a": 1})
    assert obj.a == 1
    monkeypatch.undo()
    assert not hasattr(zavlek.rir, "HookUnpublished")
    again = hooks.make("HookUnpublished", {})
    assert type(again) is type(obj)
    assert not hasattr(zavlek.rir, "HookUnpublished")


def test_patched_class_is_called_like_python_would(hooks):
    cls = type(hooks.make("HookPatched", {}))
    calls = []

    def init(self, type_name, fields=None):
        calls.append((type_name, dict(fields)))

    cls.__init__ = init
    try:
        obj = hooks.make("HookPatched", {"a": 1})
        assert calls == [("HookPatched", {"a": 1})]
        assert obj.a == 1
    finally:
        del cls.__init__
    hooks.make("HookPatched", {})
    assert len(calls) == 1


def test_patched_record_class_receives_the_fields_of_records(hooks):
    cls = type(hooks.sample().child)
    seen = []
    original_new = cls.__new__

    def new(klass, type_name, fields=None):
        seen.append(list(fields))
        return original_new(klass, type_name, fields)

    cls.__new__ = new
    try:
        record = hooks.sample()
        # Records are made when the record holding them is first read.
        assert record.child.name == "free"
        assert record.run.environment.name == "env"
        assert seen == [["name", "score"], ["name", "score"]]
    finally:
        del cls.__new__


# --- writer failures ------------------------------------------------------------------


@pytest.mark.parametrize(
    "case, exception, text",
    [
        ("custom", ValueError, "can only flatten structs and maps (got a string)"),
        ("value-before-key", ValueError, "map value serialized before its key"),
        ("invalid-utf8", UnicodeDecodeError, None),
        ("incomplete", ValueError, None),
    ],
)
def test_writer_failures_raise_and_release(hooks, case, exception, text):
    with pytest.raises(exception) as info:
        hooks.failure(case)
    if text is not None:
        assert str(info.value) == text


def test_internal_fault_raises_the_panic_exception(hooks):
    with pytest.raises(BaseException) as info:
        hooks.panic()
    assert not isinstance(info.value, Exception)
    assert type(info.value).__name__ == "PanicException"
    assert "internal fault for the test" in str(info.value)
    # The interpreter is still fine afterwards.
    assert hooks.sample().id == "MIT"


# --- the description the writer checks against ----------------------------------------------
# A document's Objects are made from the JSON text its records are written
# to, told apart by the description of its records: a value that strays
# from the description must fail rather than become a dict where an Object
# belongs (or an Object where a dict does).


@pytest.mark.parametrize(
    "case, text",
    [
        ("record-not-described", "a record HookChild written where the description holds plain values"),
        ("other-record", "a record HookChild written where the description holds a record HookRecord"),
        ("scalar-for-record", "a scalar written where the description holds a record HookRecord"),
        ("field-out-of-order", "record field written out of order: HookChild"),
        ("run-out-of-order", "record field written out of order: HookRun"),
    ],
)
def test_the_writer_refuses_what_the_description_does_not_hold(hooks, case, text):
    with pytest.raises(ValueError) as info:
        hooks.failure(case)
    assert str(info.value) == text
