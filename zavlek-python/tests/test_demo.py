"""What a newcomer meets first: `make demo`, and the package under the
wrong interpreter."""
import os
import shutil
import subprocess
from pathlib import Path

import pytest

import zavlek

from helpers import run_python

PACKAGE_PATH = Path(zavlek.__file__).resolve().parents[1]  # <build>/python
BUILD = PACKAGE_PATH.parent
ROOT = Path(__file__).resolve().parents[2]


def test_make_demo_shows_the_demo_not_the_build():
    if not (ROOT / "Makefile").is_file() or not (ROOT / "examples" / "demo.py").is_file() or not shutil.which("make"):
        pytest.skip("not run from the source tree")
    result = subprocess.run(
        ["make", "-s", "--no-print-directory", "demo", "BUILD=%s" % BUILD, "JOBS=2"],
        cwd=ROOT,
        capture_output=True,
        text=True,
        timeout=600,
    )
    assert result.returncode == 0, result.stdout + result.stderr
    lines = result.stdout.splitlines()
    # A line on the build and one on the command, then the demo itself.
    assert lines[0].startswith("Building the package (output in ")
    assert lines[1].startswith("Running PYTHONPATH=%s/python pypy3 examples/demo.py examples/" % BUILD)
    assert lines[2] == ""
    assert lines[3].startswith("keys: ['categories', 'categorizations']")
    assert "to_json:" in lines
    assert result.stderr == ""


@pytest.mark.skipif(shutil.which("python3") is None, reason="no python3")
def test_another_interpreter_is_told_to_use_pypy3():
    environment = dict(os.environ, PYTHONPATH=str(PACKAGE_PATH))
    result = run_python("import zavlek.rir", interpreter="python3", env=environment)
    assert result.returncode != 0
    assert "built for PyPy: run this with pypy3" in result.stderr
