"""A short tour of zavlek on a license-classifications file.

    PYTHONPATH=build/python pypy3 examples/demo.py examples/license-classifications.yml
"""
import json
import sys

from zavlek.rir import LicenseClassifications, Object


def main(path):
    doc = LicenseClassifications.from_yaml_file(path)

    # A document answers like a read-only mapping of its top-level keys.
    print("keys:", doc.keys())
    print("%d categories, %d categorizations" % (len(doc.categories), len(doc["categorizations"])))

    # Records are Objects of a class named after the record.
    for category in doc.categories:
        assert isinstance(category, Object)
        print("  %-20s %s" % (category.name, category.description or "-"))

    by_category = {}
    for categorization in doc.categorizations:
        for name in categorization.categories:
            by_category.setdefault(name, []).append(categorization.id)
    for name, ids in sorted(by_category.items()):
        print("%s: %s" % (name, ", ".join(sorted(ids))))

    first = doc.categorizations[0] if doc.categorizations else None
    if first is not None:
        print("first categorization:", repr(first), "of class", type(first).__name__)

    # Plain dicts and lists, e.g. for the json module ...
    plain = doc.to_dict()
    print("to_dict round-trips through json:", json.loads(json.dumps(plain)) == plain)
    # ... or the module's own pretty JSON text.
    print("to_json:")
    print(doc.to_json())

    # Broken input is rejected with the reader's or the validation's text.
    for bad in ["categories: [{nam: MIT}]", "categories: [{name: A}, {name: A}]"]:
        try:
            LicenseClassifications.from_yaml_str(bad)
        except ValueError as error:
            print("rejected %r: %s" % (bad, error))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: demo.py LICENSE_CLASSIFICATIONS_YAML")
    main(sys.argv[1])
