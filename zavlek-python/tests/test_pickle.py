"""Documents and records keep their state outside any `__dict__`: pickling
must refuse them at dump time rather than save a class name that cannot be
loaded back (in another process, often)."""
import copy
import pickle

import pytest

from zavlek.rir import LicenseClassifications, Object

from helpers import run_python


class Sub(Object):
    pass


class Reducing(Object):
    """A subclass that says how it is pickled keeps its own way."""

    def __reduce__(self):
        return (Object, (self.__type__, dict(self.items())))


def values():
    doc = LicenseClassifications.from_yaml_str("categories: [{name: free}]")
    return [
        ("LicenseClassifications", doc),
        ("LicenseCategory", doc.categories[0]),
        ("Object", Object("A", {"x": 1})),
        ("Sub", Sub("A")),
    ]


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_pickling_is_refused_at_dump_time(protocol):
    for name, value in values():
        with pytest.raises(TypeError) as info:
            pickle.dumps(value, protocol)
        assert str(info.value) == "cannot pickle '%s' object" % name


def test_copies_are_refused():
    for _, value in values():
        for make_copy in (copy.copy, copy.deepcopy):
            with pytest.raises(TypeError):
                make_copy(value)


def test_a_subclass_may_say_how_it_is_pickled():
    value = Reducing("A", {"x": [1]})
    assert pickle.loads(pickle.dumps(value)) == Object("A", {"x": [1]})


def test_a_pool_worker_returning_a_document_reports_the_error():
    # Before, the worker's result "pickled", the parent's result thread died
    # unpickling it and the caller waited for ever.
    result = run_python(
        """
        import multiprocessing
        from zavlek.rir import LicenseClassifications

        def load(text):
            return LicenseClassifications.from_yaml_str(text)

        def first_category(text):
            return load(text).categories[0]

        if __name__ == "__main__":
            with multiprocessing.Pool(1) as pool:
                for work in (load, first_category):
                    try:
                        pool.apply_async(work, ("categories: [{name: free}]",)).get(timeout=20)
                    except multiprocessing.TimeoutError:
                        print("hung")
                    except Exception as error:
                        print("cannot pickle" in str(error))
        """
    )
    assert result.stdout.split() == ["True", "True"], result.stdout + result.stderr
