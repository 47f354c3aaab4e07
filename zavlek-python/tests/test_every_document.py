"""Every document of every kind, test documents and samples alike: its JSON
text, and its records against that text. What a record's keys are and in
which order is written once, in its C++ field table; the expected JSON text
beside each test document shows it, and here every record's keys are
checked against that text."""
import json

import pytest

import zavlek.rir
from helpers import DOCUMENT_CLASSES, ROOT, check_classes_and_keys, documents, expected_json

DOCUMENTS = documents()


@pytest.mark.parametrize("cls, path", DOCUMENTS, ids=[str(path.relative_to(ROOT)) for _, path in DOCUMENTS])
def test_records_are_their_classes_with_the_keys_of_their_json_objects(cls, path):
    doc = cls.from_yaml_file(str(path))
    text = doc.to_json()
    expected = expected_json(path)
    if expected is not None:
        assert text == expected
    parsed = json.loads(text)
    assert type(doc) is cls and doc.keys() == list(parsed)
    for key, value in doc.items():
        check_classes_and_keys(value, parsed[key], key)
    # The text is the same once the root is built.
    assert doc.to_json() == text


def test_every_kind_has_test_documents_and_a_sample():
    assert DOCUMENT_CLASSES == [getattr(zavlek.rir, name) for name in zavlek.rir.__all__ if name != "Object"]
    for cls in DOCUMENT_CLASSES:
        paths = [path for kind, path in DOCUMENTS if kind is cls]
        assert any(expected_json(path) is not None for path in paths), cls
        assert any(expected_json(path) is None for path in paths), cls
