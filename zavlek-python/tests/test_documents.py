"""The document classes, on license classifications."""
import gc
import inspect
import json
import pydoc
import sys
import textwrap
import traceback
import types

import pytest

import zavlek.rir
from zavlek.rir import LicenseClassifications, Object

from helpers import DOCUMENT_CLASSES, SAMPLES, kind_directory, run_python

TEXT = """\
categories:
- name: permissive
  description: Few conditions
- name: copyleft
categorizations:
- id: MIT
  categories: [permissive]
- id: GPL-3.0-only
  categories: [copyleft]
"""


@pytest.fixture
def doc():
    return LicenseClassifications.from_yaml_str(TEXT)


def test_load_by_position_keyword_file_and_instance(tmp_path):
    path = tmp_path / "classifications.yml"
    path.write_text(TEXT, encoding="utf-8")
    docs = [
        LicenseClassifications.from_yaml_str(TEXT),
        LicenseClassifications.from_yaml_str(s=TEXT),
        LicenseClassifications.from_yaml_file(str(path)),
        LicenseClassifications.from_yaml_file(path=str(path)),
    ]
    docs.append(docs[0].from_yaml_str(TEXT))  # static: callable on an instance too
    assert all(type(d) is LicenseClassifications for d in docs)
    assert len({id(d) for d in docs}) == len(docs)
    assert all(d.to_dict() == docs[0].to_dict() for d in docs)
    assert docs[0] != docs[1]  # identity, no equality of their own
    assert docs[0] == docs[0]
    assert hash(docs[0]) == hash(docs[0])
    assert len({docs[0], docs[1]}) == 2


def test_mapping_behaviour(doc):
    assert doc.keys() == ["categories", "categorizations"]
    assert len(doc) == 2
    assert list(doc) == ["categories", "categorizations"]
    assert "categories" in doc and "missing" not in doc
    items = doc.items()
    assert [k for k, _ in items] == ["categories", "categorizations"]
    assert items[0][1] is doc["categories"]
    categories = doc["categories"]
    assert [c.name for c in categories] == ["permissive", "copyleft"]
    assert categories[1].description == ""
    assert doc.categorizations[0].id == "MIT"
    assert doc.categorizations[0].categories == ["permissive"]


def test_root_is_built_once_and_shared(doc):
    assert doc["categories"] is doc["categories"]
    assert doc.categories is doc.items()[0][1]
    assert doc.categories[0] is doc["categories"][0]


def test_records_are_instances_of_their_classes(doc):
    category = doc.categories[0]
    categorization = doc.categorizations[0]
    assert type(category).__name__ == "LicenseCategory"
    assert type(categorization).__name__ == "LicenseCategorization"
    for record in (category, categorization):
        assert isinstance(record, Object)
        assert type(record).__module__ == "zavlek.rir"
        assert type(record).__bases__ == (Object,)
        assert record.__type__ == type(record).__name__
    other = LicenseClassifications.from_yaml_str(TEXT)
    assert type(other.categories[0]) is type(category)
    assert category.keys() == ["name", "description"]
    assert categorization.keys() == ["id", "categories"]


def test_classes_are_published_but_document_class_is_kept(doc):
    doc.keys()  # builds the root, whose record is named LicenseClassifications
    assert zavlek.rir.LicenseClassifications is LicenseClassifications
    assert zavlek.rir.LicenseCategory is type(doc.categories[0])
    assert zavlek.rir.LicenseCategorization is type(doc.categorizations[0])
    assert "LicenseCategory" not in zavlek.rir.__all__


def test_repr_and_dir(doc):
    text = repr(doc)
    assert text.startswith("LicenseClassifications(categories=[LicenseCategory(name='permissive'")
    assert text.endswith(")")
    assert doc.__dir__() == [
        "from_yaml_str", "from_yaml_file", "to_json", "to_dict", "keys", "items", "categories", "categorizations",
    ]
    assert dir(doc) == sorted(doc.__dir__())


def test_attribute_access(doc):
    assert callable(doc.keys)
    assert doc.keys() == ["categories", "categorizations"]
    with pytest.raises(AttributeError) as info:
        doc.missing
    assert str(info.value) == "'LicenseClassifications' object has no attribute 'missing'"
    with pytest.raises(AttributeError):
        doc.categories = []
    with pytest.raises(AttributeError):
        doc.extra = 1
    with pytest.raises(AttributeError):
        doc.keys = 1
    assert doc.categories[0].name == "permissive"


def test_documents_have_no_attribute_dict(doc):
    # The interpreter may keep a dict beside a native instance; neither its
    # `__dict__` nor what object.__setattr__ writes into it may show through.
    with pytest.raises(AttributeError) as info:
        doc.__dict__
    assert str(info.value) == "'LicenseClassifications' object has no attribute '__dict__'"
    with pytest.raises(TypeError):
        vars(doc)
    for name in ["categories", "keys", "extra"]:
        try:
            object.__setattr__(doc, name, 1)
        except (TypeError, AttributeError):
            pass
    assert doc.categories is doc["categories"]
    assert callable(doc.keys)
    with pytest.raises(AttributeError):
        doc.extra


@pytest.mark.parametrize("key", [1, None, b"categories"])
def test_non_str_keys(doc, key):
    with pytest.raises(TypeError, match="is not an instance of 'str'"):
        doc[key]
    with pytest.raises(TypeError, match="is not an instance of 'str'"):
        key in doc


@pytest.mark.parametrize(
    "call, note",
    [
        (lambda d: d["\udc80"], "name"),
        (lambda d: "\udc80" in d, "name"),
        (lambda d: d.from_yaml_str("a\udc80"), "s"),
        (lambda d: d.from_yaml_file("a\udc80"), "path"),
    ],
)
def test_surrogates_raise_with_the_note_of_their_argument(doc, call, note):
    with pytest.raises(UnicodeEncodeError) as info:
        call(doc)
    expected = ["while processing '%s'" % note] if hasattr(BaseException, "add_note") else None
    assert getattr(info.value, "__notes__", None) == expected


def test_missing_key(doc):
    with pytest.raises(KeyError) as info:
        doc["missing"]
    assert info.value.args == ("missing",)


def test_to_dict_is_plain_and_new(doc):
    plain = doc.to_dict()
    assert plain == {
        "categories": [
            {"name": "permissive", "description": "Few conditions"},
            {"name": "copyleft", "description": ""},
        ],
        "categorizations": [
            {"id": "MIT", "categories": ["permissive"]},
            {"id": "GPL-3.0-only", "categories": ["copyleft"]},
        ],
    }
    assert type(plain["categories"][0]) is dict
    assert doc.to_dict() is not plain
    plain["categories"].clear()
    assert len(doc.categories) == 2


# (how a part of the root tree is handed out and changed, the same change on
# the plain dict of the file)
CHANGES = {
    "attribute": (lambda d: d.categories.append("x"), lambda p: p["categories"].append("x")),
    "item": (lambda d: d["categories"].pop(0), lambda p: p["categories"].pop(0)),
    "items": (lambda d: dict(d.items())["categorizations"].reverse(), lambda p: p["categorizations"].reverse()),
    "nested record": (
        lambda d: d.categorizations[1].categories.append(Object("A", {"n": [1]})),
        lambda p: p["categorizations"][1]["categories"].append({"n": [1]}),
    ),
}


@pytest.mark.parametrize("case", CHANGES)
def test_to_dict_follows_the_root_once_a_part_is_handed_out(doc, case):
    change, expected = CHANGES[case]
    plain = LicenseClassifications.from_yaml_str(TEXT).to_dict()
    expected(plain)
    change(doc)
    assert doc.to_dict() == plain
    assert plain != LicenseClassifications.from_yaml_str(TEXT).to_dict()


def test_to_dict_follows_the_root_once_a_repr_saw_its_values(doc, monkeypatch):
    # A record class given its own __repr__ is handed the records that the
    # document's repr shows.
    cls = type(LicenseClassifications.from_yaml_str(TEXT).categorizations[0])
    monkeypatch.setattr(cls, "__repr__", lambda record: record.categories.append("seen") or "C")
    text = repr(doc)
    plain = doc.to_dict()
    assert text.endswith(", categorizations=[C, C])")
    assert [c["categories"][-1] for c in plain["categorizations"]] == ["seen", "seen"]


@pytest.mark.parametrize("text", ["", "---", "{}", "categories: []", "categories:\ncategorizations:\n", "# only a comment\n"])
def test_empty_documents_are_valid(text):
    doc = LicenseClassifications.from_yaml_str(text)
    assert len(doc) == 2
    assert doc.to_dict() == {"categories": [], "categorizations": []}


@pytest.mark.parametrize(
    "text, message",
    [
        (
            "categories: [{name: A}, {name: A, description: x}]",
            "Field 'categories' is invalid: duplicate license category name: A",
        ),
        (
            "categorizations: [{id: MIT, categories: [B]}, {id: MIT}]",
            "Field 'categorizations' is invalid: duplicate license categorization id: MIT",
        ),
        (
            "categories: [{name: Permissive}]\ncategorizations: [{id: MIT, categories: [permissive]}]",
            "Field 'categorizations' is invalid: categorization 'MIT' references unknown category 'permissive'",
        ),
        (
            "categories: [{name: A}, {name: A}]\ncategorizations: [{id: X}, {id: X}]",
            "Field 'categories' is invalid: duplicate license category name: A",
        ),
    ],
)
def test_validation_errors(text, message):
    with pytest.raises(ValueError) as info:
        LicenseClassifications.from_yaml_str(text)
    assert str(info.value) == message
    assert info.value.args == (message,)


def test_validation_accepts_repeated_and_tilde_names():
    doc = LicenseClassifications.from_yaml_str(
        "categories: [{name: A}, {name: ~}]\ncategorizations: [{id: X, categories: [A, A, '~']}]"
    )
    assert sorted(doc.categorizations[0].categories) == ["A", "~"]


@pytest.mark.parametrize(
    "text, fragment",
    [
        ("categories: [{nam: A}]", "unknown field `nam`"),
        ("categorizations: [{id: MIT, category: [A]}]", "unknown field `category`"),
        ("categories: [{}]", "missing field `name`"),
        ("categories: [", "did not find expected node content"),
        ("other: 1", "unknown field `other`"),
    ],
)
def test_reading_errors_raise_value_error_with_the_readers_text(text, fragment):
    with pytest.raises(ValueError) as info:
        LicenseClassifications.from_yaml_str(text)
    assert fragment in str(info.value)
    assert len(info.value.args) == 1


def test_document_keeps_its_text_alive(tmp_path):
    # The tree borrows its strings from the input text; the instance keeps it.
    text = "".join(["categories:\n", "- name: ", "x" * 50, "\n  description: ", "d" * 40, "\n"])
    doc = LicenseClassifications.from_yaml_str(text)
    del text
    path = tmp_path / "f.yml"
    path.write_text("categories:\n- name: " + "y" * 60 + "\n", encoding="utf-8")
    from_file = LicenseClassifications.from_yaml_file(str(path))
    path.unlink()
    gc.collect()
    junk = ["z" * 100 for _ in range(10000)]
    assert doc.categories[0].name == "x" * 50
    assert doc.categories[0].description == "d" * 40
    assert from_file.categories[0].name == "y" * 60
    assert '"' + "x" * 50 + '"' in doc.to_json()
    del junk


def test_non_ascii_text_round_trips():
    doc = LicenseClassifications.from_yaml_str("categories:\n- name: žluťoučký\n  description: \"€ 😀\"\n")
    assert doc.categories[0].name == "žluťoučký"
    assert doc.categories[0].description == "€ 😀"
    assert '"name": "žluťoučký"' in doc.to_json()


# --- to_json ------------------------------------------------------------------------


def test_to_json_of_an_empty_document():
    assert LicenseClassifications.from_yaml_str("").to_json() == '{\n  "categories": [],\n  "categorizations": []\n}'


def test_to_json_layout():
    doc = LicenseClassifications.from_yaml_str(
        "categories: [{name: free}]\ncategorizations: [{id: MIT, categories: [free]}]"
    )
    expected = textwrap.dedent(
        """\
        {
          "categories": [
            {
              "name": "free",
              "description": ""
            }
          ],
          "categorizations": [
            {
              "id": "MIT",
              "categories": [
                "free"
              ]
            }
          ]
        }"""
    )
    assert doc.to_json() == expected
    assert doc.to_json() == doc.to_json()


@pytest.mark.parametrize("names", [["free"], ["žluťoučký €", "😀"], ["n%d é" % i for i in range(20000)]])
def test_to_json_of_an_instance_and_of_the_class_agree(names):
    # An instance's to_json decodes its text in the interpreter; the class's
    # takes it through C. Small, non-ASCII and large texts alike.
    doc = LicenseClassifications.from_yaml_str(
        "categories:\n" + "".join("- name: %s\n" % json.dumps(name, ensure_ascii=False) for name in names)
    )
    text = doc.to_json()
    assert text == LicenseClassifications.to_json(doc)
    assert [c["name"] for c in json.loads(text)["categories"]] == names
    assert doc.to_json() == text
    assert doc.to_json.__self__ is doc
    assert list(inspect.signature(doc.to_json).parameters) == []
    with pytest.raises(TypeError):
        doc.to_json(1)


CALLS_WITH_ARGUMENTS = [((1,), {}), ((1, 2), {}), ((), {"indent": 2}), ((1,), {"indent": 2})]


def test_an_instances_to_json_shows_and_refuses_like_the_other_methods(doc):
    method = doc.to_json
    # The interpreted function itself, bound to the instance: the text it
    # returns never passes through C (the class's to_json is the slower way).
    assert isinstance(method.__func__, types.FunctionType)
    assert method.__self__ is doc
    assert (method.__name__, method.__qualname__) == ("to_json", "LicenseClassifications.to_json")
    assert doc.keys.__qualname__ == "LicenseClassifications.keys"
    assert "to_json() method of zavlek.rir.LicenseClassifications instance" in pydoc.render_doc(method, renderer=pydoc.plaintext)
    assert str(inspect.signature(method)) == "()"
    for args, kwargs in CALLS_WITH_ARGUMENTS:
        with pytest.raises(TypeError) as native:
            doc.keys(*args, **kwargs)
        with pytest.raises(TypeError) as refused:
            method(*args, **kwargs)
        assert str(refused.value) == str(native.value).replace("keys()", "to_json()")
    assert str(refused.value) == "to_json() takes no keyword arguments"
    with pytest.raises(TypeError, match=r"^to_json\(\) takes no arguments \(1 given\)$") as refused:
        method(1)
    assert traceback.extract_tb(refused.tb)[-1].name == "to_json"
    assert method() == LicenseClassifications.to_json(doc)


def test_to_json_string_escapes():
    doc = LicenseClassifications.from_yaml_str(
        'categories: [{name: "a\\tb\\nc\\x01d\\x7fe", description: "é/\\"\\\\"}]'
    )
    text = doc.to_json()
    assert '"name": "a\\tb\\nc\\u0001d\x7fe"' in text
    assert '"description": "é/\\"\\\\"' in text
    assert not text.endswith("\n")


def test_to_json_does_not_build_the_root():
    # In a fresh interpreter: no record class exists before the first root
    # build, and to_json must not make one.
    code = textwrap.dedent(
        """
        import zavlek.rir
        from zavlek.rir import LicenseClassifications
        doc = LicenseClassifications.from_yaml_str("categories: [{name: free}]")
        doc.to_json()
        assert not hasattr(zavlek.rir, "LicenseCategory"), "to_json made a record class"
        doc.keys()
        assert hasattr(zavlek.rir, "LicenseCategory")
        assert zavlek.rir.LicenseClassifications is LicenseClassifications
        print("ok")
        """
    )
    result = run_python(code)
    assert result.stdout.strip() == "ok", result.stderr


PUBLICATION_ORDER = """
import sys
import zavlek.rir
from zavlek.rir import Object

cls, path, how = getattr(zavlek.rir, sys.argv[1]), sys.argv[2], sys.argv[3]
before = set(vars(zavlek.rir))
doc = cls.from_yaml_file(path)
first_key = {"LicenseClassifications": "categories", "RepositoryConfiguration": "analyzer",
             "RirResult": "repository"}[cls.__name__]
{"keys": doc.keys, "len": lambda: len(doc), "repr": lambda: repr(doc), "to_dict": doc.to_dict,
 "attribute": lambda: getattr(doc, first_key), "item": lambda: doc[first_key]}[how]()
published = [name for name in vars(zavlek.rir) if name not in before]


def post_order(value, names):
    # A record after the records it holds, as the conversion finishes them.
    if isinstance(value, Object):
        for field in value.values():
            post_order(field, names)
        if value.__type__ not in names:
            names.append(value.__type__)
    elif type(value) is list:
        for item in value:
            post_order(item, names)
    elif type(value) is dict:
        for item in value.values():
            post_order(item, names)
    return names


held = post_order(Object(cls.__name__, dict(doc.items())), [])
# The classes of records named like a document class are registered, but
# the document classes keep their names.
documents = [name for name in zavlek.rir.__all__ if name != "Object"]
expected = [name for name in held if name not in documents]
assert published == expected, (published, expected)
assert getattr(zavlek.rir, cls.__name__) is cls
print("ok", len(published))
"""


@pytest.mark.parametrize("how", ["keys", "len", "repr", "to_dict", "attribute", "item"])
@pytest.mark.parametrize("cls", DOCUMENT_CLASSES, ids=lambda c: c.__name__)
def test_the_first_access_publishes_the_class_of_every_record_held(cls, how):
    # In a fresh interpreter: the first access, to_dict of a fresh document
    # too, makes and publishes the class of every record name the document
    # holds and no other, a record's after those of the records it holds,
    # in document order, as converting the whole tree would.
    path = SAMPLES / (kind_directory(cls).replace("_", "-") + ".yml")
    result = run_python(PUBLICATION_ORDER, cls.__name__, path, how)
    assert result.stdout.split()[0] == "ok", result.stderr
    assert int(result.stdout.split()[1]) > 1


def run_fresh(code):
    result = run_python(code)
    assert result.stdout.strip() == "ok", result.stderr


def test_key_checks_and_class_attributes_do_not_build_the_root():
    run_fresh(
        """
        import zavlek.rir
        from zavlek.rir import LicenseClassifications
        doc = LicenseClassifications.from_yaml_str("categories: [{name: free}]")
        for call in (lambda: doc[1], lambda: 1 in doc, lambda: doc[None]):
            try:
                call()
            except TypeError:
                pass
            else:
                raise AssertionError("no TypeError")
        doc.keys, doc.to_json, doc.from_yaml_str, doc.__class__, doc.__dir__
        assert not hasattr(zavlek.rir, "LicenseCategory"), "the root was built"
        doc.categories
        assert hasattr(zavlek.rir, "LicenseCategory")
        print("ok")
        """
    )


def test_failed_root_build_leaves_the_instance_usable():
    # Publishing a new record class fails while the package module refuses
    # new attributes: the build fails with that exception, its class stays
    # registered (and is never published), and a later call builds the root.
    run_fresh(
        """
        import sys, types
        import zavlek.rir
        from zavlek.rir import LicenseClassifications

        class Refusing(types.ModuleType):
            def __setattr__(self, name, value):
                raise RuntimeError("refused " + name)

        doc = LicenseClassifications.from_yaml_str("categories: [{name: free}]\\ncategorizations: [{id: MIT}]")
        sys.modules["zavlek.rir"] = Refusing("zavlek.rir")
        refused = []
        for _ in range(5):
            try:
                doc.keys()
                break
            except RuntimeError as error:
                refused.append(str(error))
        assert refused == ["refused LicenseCategory", "refused LicenseCategorization", "refused LicenseClassifications"], refused
        assert doc.categories[0].name == "free"
        assert doc["categories"] is doc.categories
        sys.modules["zavlek.rir"] = zavlek.rir
        again = LicenseClassifications.from_yaml_str("categories: [{name: other}]")
        assert type(again.categories[0]) is type(doc.categories[0])
        assert not hasattr(zavlek.rir, "LicenseCategory")
        print("ok")
        """
    )


@pytest.mark.parametrize(
    "raised, outcome",
    [
        # A package module that fails to import: records convert, and their
        # classes are not published, then or later.
        ("ImportError('gone')", "converted free unpublished"),
        ("RuntimeError('broken package')", "converted free unpublished"),
        # What a signal's handler raises inside the import reaches the
        # caller, and the publication it cut short is taken up by the next
        # use of the name.
        ("KeyboardInterrupt()", "raised KeyboardInterrupt published"),
        ("SystemExit(3)", "raised SystemExit published"),
    ],
)
def test_a_failed_import_of_the_package_module(tmp_path, raised, outcome):
    (tmp_path / "zavlek").mkdir()
    (tmp_path / "zavlek" / "rir.py").write_text("raise " + raised + "\n")
    code = """
        import sys
        import zavlek._zavlek
        LC = zavlek._zavlek.rir.LicenseClassifications
        # The package module, from now on, is one that fails to import.
        sys.modules.pop("zavlek.rir", None)
        sys.modules["zavlek"].__path__.insert(0, sys.argv[1] + "/zavlek")
        doc = LC.from_yaml_str("categories: [{name: free}]")
        try:
            print("converted", doc.categories[0].name)
        except BaseException as error:
            print("raised", type(error).__name__)
        assert "zavlek.rir" not in sys.modules
        # The package module imports again.
        sys.modules["zavlek"].__path__.remove(sys.argv[1] + "/zavlek")
        assert doc.categories[0].name == "free"
        import zavlek.rir
        print("published" if hasattr(zavlek.rir, "LicenseCategory") else "unpublished")
        """
    result = run_python(code, tmp_path)
    assert result.stdout.split() == outcome.split(), result.stderr


def test_making_classes_does_not_wait_for_the_import_machinery():
    # With the package module imported, making and publishing classes takes
    # it from sys.modules: a browse goes on while another thread holds the
    # module's import lock (as an import cut short by Ctrl-C may leave it).
    code = """
        import importlib._bootstrap, sys, threading
        from zavlek.rir import LicenseClassifications
        importlib._bootstrap._get_module_lock("zavlek.rir").acquire()
        done = []
        doc = LicenseClassifications.from_yaml_str("categories: [{name: free}]")
        browse = threading.Thread(target=lambda: done.append(doc.categories[0].name), daemon=True)
        browse.start()
        browse.join(20)
        print(done)
        """
    result = run_python(code)
    assert result.stdout.strip() == "['free']", result.stderr


def test_errors_on_first_access_without_package_module():
    # Without an importable zavlek.rir, records convert and nothing is published.
    code = textwrap.dedent(
        """
        import sys
        import zavlek._zavlek
        sys.modules["zavlek.rir"] = None
        LC = zavlek._zavlek.rir.LicenseClassifications
        doc = LC.from_yaml_str("categories: [{name: free}]")
        assert doc.categories[0].name == "free"
        del sys.modules["zavlek.rir"]
        import zavlek.rir
        assert not hasattr(zavlek.rir, "LicenseCategory")
        print("ok")
        """
    )
    result = run_python(code)
    assert result.stdout.strip() == "ok", result.stderr
