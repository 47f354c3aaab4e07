"""A document's `to_dict` is written straight from its records, without
building its root: it must give exactly what the plain conversion of the
root `Object` gives. Compared strictly: the same types at every place (dict,
list, str, int, float, bool, None), the same key order, and floats by their
bits (NaN kept, -0.0 kept)."""
import math
import struct
from pathlib import Path

import pytest

from zavlek.rir import LicenseClassifications, Object, RepositoryConfiguration, RirResult

ROOT = Path(__file__).resolve().parents[2]
DOCUMENTS = sorted((ROOT / "zavlek" / "tests" / "documents").rglob("*.yml")) + sorted(
    (ROOT / "examples").glob("*.yml")
)
KINDS = (LicenseClassifications, RepositoryConfiguration, RirResult)


def assert_same(a, b, path="$"):
    assert type(a) is type(b), "%s: %s against %s" % (path, type(a).__name__, type(b).__name__)
    if type(a) is dict:
        assert list(a) == list(b), path
        for key in a:
            assert type(key) is str, path
            assert_same(a[key], b[key], "%s[%r]" % (path, key))
    elif type(a) is list:
        assert len(a) == len(b), path
        for i, (x, y) in enumerate(zip(a, b)):
            assert_same(x, y, "%s[%d]" % (path, i))
    elif type(a) is float:
        assert struct.pack("<d", a) == struct.pack("<d", b) or (math.isnan(a) and math.isnan(b)), path
    else:
        assert a == b, path


def root_plain(doc):
    # The root's plain conversion: the Object tree's own to_dict.
    return Object(type(doc).__name__, dict(doc.items())).to_dict()


def loaded(load):
    # The document under every kind that reads it.
    found = []
    for kind in KINDS:
        try:
            found.append((kind, load(kind)))
        except ValueError:
            pass
    return found


def test_every_test_document_is_found():
    assert len(DOCUMENTS) >= 5


@pytest.mark.parametrize("path", DOCUMENTS, ids=[str(p.relative_to(ROOT)) for p in DOCUMENTS])
def test_to_dict_of_a_fresh_document_is_the_roots_plain_conversion(path):
    kinds = loaded(lambda kind: kind.from_yaml_file(str(path)))
    if not kinds:
        pytest.skip("no document kind reads it")
    for kind, doc in kinds:
        fresh = doc.to_dict()
        assert_same(fresh, root_plain(kind.from_yaml_file(str(path))))
        # The root is built on first access afterwards, as before, and a
        # later to_dict gives the same again.
        assert list(doc.keys()) == list(fresh)
        assert_same(doc.to_dict(), fresh)
        assert_same(root_plain(doc), fresh)


EDGES = r"""
curations:
  packages:
  - id: 'Maven:org.example:n\u00e9:1'
    curations:
      comment: "tab\there, quote \" backslash \\ nul \0 line\u2028 \U0001F600"
      declared_license_mapping: {b: 1.5e300, a: -0.0, c: 18446744073709551615, d: -9223372036854775808,
        e: [true, ~, 1.5, -2, 1e-7, 0.1, 1.0], f: {z: 1, y: "x\ty"}, "g\"": .inf, h: .nan, "": {}}
      labels: {"k\0": "v\u2028\\", "\x01": "", "\U0001F600": "\u00e9"}
      authors: []
      source_code_origins: [ARTIFACT, VCS]
  - id: 'NPM::empty:'
    curations: {}
package_configurations:
- id: 'Gradle:a:b:1'
  source_artifact_url: "https://example.org/a.zip"
  path_excludes: [{pattern: "**/*", reason: 2}]
"""


def test_edge_values_come_out_alike():
    doc = RepositoryConfiguration.from_yaml_str(EDGES)
    fresh = doc.to_dict()
    assert_same(fresh, root_plain(RepositoryConfiguration.from_yaml_str(EDGES)))
    data = fresh["curations"]["packages"][0]["curations"]
    assert data["declared_license_mapping"]["c"] == 2**64 - 1
    assert str(data["declared_license_mapping"]["a"]) == "-0.0"
    assert data["labels"] == {"k\0": "v\u2028\\", "\x01": "", "\U0001F600": "\u00e9"}


def test_empty_documents_come_out_alike():
    for kind, text in ((LicenseClassifications, "{}"), (RepositoryConfiguration, "{}")):
        assert_same(kind.from_yaml_str(text).to_dict(), root_plain(kind.from_yaml_str(text)))


@pytest.mark.parametrize("case", ["sample", "many", "scalars", "edges"])
def test_hand_made_values_come_out_alike(hooks, case):
    # Records, runs (hinted maps), dicts and every scalar at its edges,
    # written once through the Python writer and once as the compact text
    # the plain conversion reads.
    made = {"sample": hooks.sample, "many": lambda: hooks.many(3), "scalars": hooks.scalars, "edges": hooks.edges}[case]()
    expected = made.to_dict() if isinstance(made, Object) else Object("L", {"v": made}).to_dict()["v"]
    assert_same(hooks.plain(case), expected)


def test_to_dict_results_are_new_and_independent():
    doc = LicenseClassifications.from_yaml_file(str(ROOT / "examples" / "license-classifications.yml"))
    first, second = doc.to_dict(), doc.to_dict()
    assert first is not second and first == second
    first["categories"].append("changed")
    assert doc.to_dict() == second
