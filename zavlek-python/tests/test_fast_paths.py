"""The module takes private parts of PyPy to be fast (its JSON reader, its
text decoder and its collector's figures; the README lists them). Where one
is missing it takes a slower way to the same results: a test fails then, so
that an interpreter upgrade cannot slow the module silently."""
import json

import pytest
from zavlek.rir import RirResult

from conftest import HOOKS_DIR
from helpers import SAMPLES, run_python


def test_every_fast_path_is_in_use(hooks):
    assert hooks.slow_paths() == []


SLOW = """
import json, sys
sys.modules[sys.argv[3]] = None  # as if the interpreter had no such module
sys.path.append(sys.argv[1])
from zavlek.rir import RirResult
import _zavlek_hooks
doc = RirResult.from_yaml_file(sys.argv[2])
fresh = doc.to_dict()
text = doc.to_json()
doc.keys()
print(json.dumps([_zavlek_hooks.slow_paths(), fresh, doc.to_dict(), doc.scanner.scan_results[0].__type__, text]))
"""


@pytest.mark.parametrize(
    "module, slow_path",
    [
        ("_pypyjson", "JSON reader: json.loads instead of _pypyjson.loads"),
        ("_codecs", "text decoder: bytes.decode instead of _codecs.utf_8_decode"),
    ],
)
def test_a_missing_fast_path_is_named_and_changes_no_result(module, slow_path):
    path = SAMPLES / "rir-result.yml"
    run = run_python(SLOW, HOOKS_DIR, path, module)
    assert run.returncode == 0, run.stderr
    slow_paths, fresh, from_root, record, text = json.loads(run.stdout)
    assert slow_paths == [slow_path]
    doc = RirResult.from_yaml_file(str(path))
    expected = json.loads(json.dumps(doc.to_dict()))
    assert fresh == expected and from_root == expected
    assert record == "ScanResult"
    assert text == doc.to_json()


PARTIAL_COLLECTOR_FIGURES = """
import gc, json, sys
figures = gc._get_stats
missing = sys.argv[2]

class Partial:
    # The collector's figures without one of them.
    def __init__(self, stats):
        self.stats = stats

    def __getattr__(self, name):
        if name == missing:
            raise AttributeError(name)
        return getattr(self.stats, name)

gc._get_stats = lambda *args: Partial(figures(*args))
sys.path.append(sys.argv[1])
from zavlek.rir import LicenseClassifications
import _zavlek_hooks
doc = LicenseClassifications.from_yaml_str("categories: [{name: a}]\\n")
print(json.dumps([_zavlek_hooks.slow_paths(), doc.categories[0].name]))
"""


@pytest.mark.parametrize("missing", ["nursery_size", "total_arena_memory", "total_rawmalloced_memory"])
def test_collector_figures_missing_one_leave_reports_unweighted(missing):
    run = run_python(PARTIAL_COLLECTOR_FIGURES, HOOKS_DIR, missing)
    assert run.returncode == 0, run.stderr
    assert json.loads(run.stdout) == [
        ["collector: no nursery size or heap size in gc, memory reported unweighted"],
        "a",
    ]
