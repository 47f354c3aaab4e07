"""A document's records are made into Objects as they are read: the records
nested in a record become Objects when it is first read. Every answer must
be what building the whole tree at once gives, identities stay fixed once
made, and an Object holds nothing of its document, read or not."""
import gc
from pathlib import Path

from zavlek.rir import LicenseClassifications, Object, RepositoryConfiguration

ROOT = Path(__file__).resolve().parents[2]
CONFIGURATION = str(ROOT / "zavlek" / "tests" / "documents" / "repository_configuration" / "full.yml")
CLASSIFICATIONS = str(ROOT / "examples" / "license-classifications.yml")


def everything(value):
    # The whole tree as nested tuples: every type, key and value.
    if isinstance(value, Object):
        return (type(value).__name__, value.__type__, tuple((k, everything(v)) for k, v in value.items()))
    if type(value) is list:
        return ("list", tuple(everything(v) for v in value))
    if type(value) is dict:
        return ("dict", tuple((k, everything(v)) for k, v in value.items()))
    return (type(value).__name__, repr(value))


def test_reading_in_any_order_gives_the_same_tree():
    first = RepositoryConfiguration.from_yaml_file(CONFIGURATION)
    second = RepositoryConfiguration.from_yaml_file(CONFIGURATION)
    # One read deep down first, the other from the top.
    assert second.curations.packages[0].curations.vcs is not None
    assert everything(Object("R", dict(first.items()))) == everything(Object("R", dict(second.items())))
    assert repr(first) == repr(second)
    assert first.curations == second.curations


def test_identities_are_fixed_once_made():
    doc = RepositoryConfiguration.from_yaml_file(CONFIGURATION)
    package = doc.curations.packages[0]
    assert doc.curations is doc["curations"]
    assert doc.curations.packages is doc.curations.packages
    assert package is doc.curations.packages[0]
    assert package.curations is package["curations"] is package.values()[1]
    assert package.curations.authors is package.curations.authors
    assert dict(package.items())["id"] is package.id


def test_each_operation_on_a_record_not_yet_read_answers_as_on_a_built_one():
    built = RepositoryConfiguration.from_yaml_file(CONFIGURATION)
    everything(Object("R", dict(built.items())))
    expected = built.curations.packages[0]
    operations = [
        repr,
        len,
        lambda o: o.keys(),
        lambda o: [everything(v) for v in o.values()],
        lambda o: [(k, everything(v)) for k, v in o.items()],
        lambda o: o.__dir__(),
        lambda o: "id" in o,
        lambda o: o["id"],
        lambda o: o.id,
        lambda o: o.__type__,
        lambda o: list(iter(o)),
        lambda o: o.to_dict(),
        lambda o: o == expected,
        lambda o: o != expected,
        lambda o: expected == o,
    ]
    for operation in operations:
        fresh = RepositoryConfiguration.from_yaml_file(CONFIGURATION).curations.packages[0]
        assert operation(fresh) == operation(expected)


def test_to_dict_of_records_not_yet_read_is_their_plain_conversion():
    doc = RepositoryConfiguration.from_yaml_file(CONFIGURATION)
    curations = doc.curations
    read = RepositoryConfiguration.from_yaml_file(CONFIGURATION).curations
    everything(read)
    assert curations.to_dict() == read.to_dict()
    assert Object("L", {"x": [curations, {"y": curations.packages}]}).to_dict() == {
        "x": [read.to_dict(), {"y": [p.to_dict() for p in read.packages]}]
    }
    # Converting did not build them: reading them afterwards still works.
    assert everything(curations) == everything(read)


def test_to_dict_of_records_not_yet_read_among_other_values():
    fresh = RepositoryConfiguration.from_yaml_file(CONFIGURATION).curations.packages
    read = RepositoryConfiguration.from_yaml_file(CONFIGURATION).curations.packages
    assert len(fresh) >= 2
    read[0].keys()
    mixed = Object("M", {"v": [fresh[1], 5, read[0], {"k": fresh[0], "n": None}, fresh[1], "x", []]})
    assert mixed.to_dict() == {
        "v": [read[1].to_dict(), 5, read[0].to_dict(), {"k": read[0].to_dict(), "n": None}, read[1].to_dict(), "x", []]
    }


def test_records_outlive_their_document():
    doc = LicenseClassifications.from_yaml_file(CLASSIFICATIONS)
    categories = doc.categories
    expected = LicenseClassifications.from_yaml_file(CLASSIFICATIONS).to_dict()["categories"]
    del doc
    for _ in range(3):
        gc.collect()
    # Loading and dropping other documents meanwhile reuses freed memory.
    for _ in range(20):
        LicenseClassifications.from_yaml_file(CLASSIFICATIONS).categories
    assert [c.to_dict() for c in categories] == expected
    assert [dict(c.items()) for c in categories] == expected


def test_a_record_class_with_a_construction_of_its_own_is_called_as_before():
    import zavlek.rir

    doc = RepositoryConfiguration.from_yaml_file(CONFIGURATION)
    doc.keys()
    cls = type(doc.curations)
    made = []
    original = cls.__dict__.get("__init__")

    def init(self, *args):
        made.append(args[0])

    cls.__init__ = init
    try:
        fresh = RepositoryConfiguration.from_yaml_file(CONFIGURATION)
        assert fresh.curations.packages[0].id == doc.curations.packages[0].id
        assert made == [cls.__name__]
    finally:
        if original is None:
            del cls.__init__
        else:
            cls.__init__ = original
    assert getattr(zavlek.rir, cls.__name__) is cls


def reachable(value):
    """Every object reachable from `value` through the references the
    collector sees, classes not followed (they reach the whole module)."""
    seen = {id(value): value}
    stack = [value]
    while stack:
        for referent in gc.get_referents(stack.pop()):
            if isinstance(referent, type) or id(referent) in seen:
                continue
            seen[id(referent)] = referent
            stack.append(referent)
    return seen.values()


def test_a_record_kept_from_a_dropped_document_holds_nothing_of_it():
    # Its document (the loaded records and their text) can be freed at once,
    # whatever has been read of the record: it holds its own values only.
    doc = RepositoryConfiguration.from_yaml_file(CONFIGURATION)
    document_class = type(doc)
    read = doc.curations.packages[0]
    read.curations.vcs
    unread = doc.curations.packages[1]
    expected = [read.to_dict(), unread.to_dict()]
    del doc
    for kept in (read, unread):
        found = reachable(kept)
        assert not [value for value in found if isinstance(value, document_class)]
        assert not [value for value in found if type(value).__name__ == "LoadedDocument"]
    assert [read.to_dict(), unread.to_dict()] == expected
    assert everything(unread) == everything(RepositoryConfiguration.from_yaml_file(CONFIGURATION).curations.packages[1])
