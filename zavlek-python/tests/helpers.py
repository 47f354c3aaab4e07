"""Helpers shared by the tests of this folder."""
import pytest

from zavlek.rir import LicenseClassifications, Object, RepositoryConfiguration, RirResult

DOCUMENT_CLASSES = [LicenseClassifications, RepositoryConfiguration, RirResult]


def records(value):
    """Every Object below `value`, depth first."""
    if isinstance(value, Object):
        yield value
        for _, field in value.items():
            yield from records(field)
    elif isinstance(value, list):
        for item in value:
            yield from records(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from records(item)


def uninitialised(cls):
    """An instance of `cls` made without its constructor; the test is skipped
    where the interpreter refuses to make one."""
    try:
        return object.__new__(cls)
    except TypeError:
        pytest.skip("the interpreter refuses object.__new__ for this class")
