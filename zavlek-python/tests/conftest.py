import importlib
import sys
from pathlib import Path

import pytest

import zavlek

# The test-only module `_zavlek_hooks` is built next to the package
# directory (<build>/python-hooks); it is not part of the package.
HOOKS_DIR = Path(zavlek.__file__).resolve().parents[2] / "python-hooks"
if HOOKS_DIR.is_dir() and str(HOOKS_DIR) not in sys.path:
    sys.path.append(str(HOOKS_DIR))


@pytest.fixture(scope="session")
def hooks():
    try:
        return importlib.import_module("_zavlek_hooks")
    except ImportError:
        pytest.skip("the test-only module _zavlek_hooks is not built")
