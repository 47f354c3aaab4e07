import importlib
import inspect
import pydoc
import sys
import types

import pytest

import zavlek._zavlek as native
import zavlek.rir
from zavlek.rir import LicenseClassifications, Object, RirResult

from helpers import DOCUMENT_CLASSES

CLASS_NAMES = ["Object", "LicenseClassifications", "RepositoryConfiguration", "RirResult"]


def test_module_layout():
    assert native.__all__ == ["rir"]
    assert native.rir.__all__ == CLASS_NAMES
    assert native.rir.__name__ == "zavlek.rir"
    assert sys.modules["zavlek._zavlek.rir"] is native.rir
    # The module has no functions and nothing beyond the submodule.
    own = {name for name in vars(native) if not name.startswith("__")}
    assert own == {"rir"}
    assert "zavlek._zavlek" in native.__doc__


def test_sys_modules_key_is_not_the_submodule_name():
    # The package module zavlek.rir is the fixture's rir.py, not the
    # native submodule.
    assert sys.modules["zavlek.rir"] is not native.rir
    assert isinstance(sys.modules["zavlek.rir"], types.ModuleType)


@pytest.mark.parametrize("name", CLASS_NAMES)
def test_class_names(name):
    cls = getattr(native.rir, name)
    assert cls.__module__ == "zavlek.rir"
    assert cls.__name__ == name
    assert cls.__bases__ == (object,)
    assert getattr(zavlek.rir, name) is cls


def test_package_module_reexports_the_classes():
    assert zavlek.rir.__all__ == CLASS_NAMES


def test_reimport_reuses_the_class_objects():
    old_module = sys.modules.pop("zavlek._zavlek")
    old_rir = sys.modules.pop("zavlek._zavlek.rir")
    try:
        fresh = importlib.import_module("zavlek._zavlek")
        assert fresh is not old_module
        assert fresh.rir is not old_rir
        assert sys.modules["zavlek._zavlek.rir"] is fresh.rir
        assert fresh.__all__ == ["rir"]
        assert fresh.rir.__all__ == CLASS_NAMES
        for name in CLASS_NAMES:
            assert getattr(fresh.rir, name) is getattr(old_rir, name)
    finally:
        sys.modules["zavlek._zavlek"] = old_module
        sys.modules["zavlek._zavlek.rir"] = old_rir


@pytest.mark.parametrize("cls", DOCUMENT_CLASSES, ids=lambda c: c.__name__)
def test_document_classes_cannot_be_instantiated(cls):
    with pytest.raises(TypeError, match="cannot create 'zavlek.rir.%s' instances" % cls.__name__):
        cls()
    with pytest.raises(TypeError):
        cls.__new__(cls)


@pytest.mark.parametrize("cls", DOCUMENT_CLASSES, ids=lambda c: c.__name__)
def test_document_classes_cannot_be_subclassed(cls):
    with pytest.raises(TypeError, match="is not an acceptable base type"):
        type("Derived", (cls,), {})
    with pytest.raises(TypeError):

        class Derived(cls):
            pass


@pytest.mark.parametrize("cls", DOCUMENT_CLASSES, ids=lambda c: c.__name__)
def test_document_classes_are_immutable(cls):
    keys = cls.__dict__["keys"]
    for change in (lambda: setattr(cls, "to_json", len), lambda: setattr(cls, "new", 1),
                   lambda: delattr(cls, "keys"), lambda: delattr(cls, "missing")):
        with pytest.raises(TypeError) as info:
            change()
        assert "type object '%s'" % cls.__name__ in str(info.value)
    assert cls.__dict__["keys"] is keys and "new" not in cls.__dict__


@pytest.mark.parametrize("cls", DOCUMENT_CLASSES, ids=lambda c: c.__name__)
def test_document_class_signatures(cls):
    assert str(inspect.signature(cls.from_yaml_str)) == "(s)"
    assert str(inspect.signature(cls.from_yaml_file)) == "(path)"
    for name in ("to_json", "to_dict", "keys", "items", "__dir__"):
        assert str(inspect.signature(getattr(cls, name))) == "(self, /)", name
    text = pydoc.render_doc(cls, renderer=pydoc.plaintext)
    assert "from_yaml_str(s)" in text and "from_yaml_file(path)" in text and "keys(self, /)" in text


@pytest.mark.parametrize("cls", DOCUMENT_CLASSES, ids=lambda c: c.__name__)
def test_document_classes_have_no_docstring(cls):
    assert cls.__doc__ is None


def test_object_class_docstring():
    assert Object.__doc__.startswith("A model instance")


# --- calls that bypass the usual receiver checks --------------------------------------
# PyPy's slot wrappers do not check their receiver, nor does __new__ check
# the class it is given; these must raise, never read a foreign object.


@pytest.mark.parametrize(
    "call",
    [
        lambda: Object.__new__(int, "A"),
        lambda: Object.__new__(LicenseClassifications, "A"),
        lambda: Object.__getitem__(5, "x"),
        lambda: Object.__contains__(5, "x"),
        lambda: Object.__len__(LicenseClassifications.from_yaml_str("")),
        lambda: Object.__eq__(5, 5),
        lambda: Object.__repr__("text"),
        lambda: Object.__iter__([]),
        lambda: Object.__dir__(5),
        lambda: Object.keys(LicenseClassifications.from_yaml_str("")),
        lambda: Object.__dict__["__type__"].__get__(5),
        lambda: LicenseClassifications.__getitem__(Object("A"), "x"),
        lambda: LicenseClassifications.__len__(Object("A")),
        lambda: LicenseClassifications.__repr__(RirResult),
        lambda: LicenseClassifications.__getattribute__(Object("A"), "x"),
        lambda: LicenseClassifications.__setattr__(Object("A"), "x", 1),
        lambda: LicenseClassifications.keys(Object("A")),
        lambda: RirResult.to_json(LicenseClassifications.from_yaml_str("")),
    ],
)
def test_foreign_receivers_are_refused(call):
    with pytest.raises(TypeError):
        call()


def test_new_with_a_foreign_class_names_it():
    with pytest.raises(TypeError) as info:
        Object.__new__(int, "A")
    assert str(info.value) == "Object.__new__(int): int is not a subtype of Object"
