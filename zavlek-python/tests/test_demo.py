"""What a newcomer meets first: `make demo`, `make install`, and the package
under the wrong interpreter."""
import os
import shutil
import site
import subprocess
import sysconfig
from pathlib import Path

import pytest

import zavlek

from helpers import run_python

PACKAGE_PATH = Path(zavlek.__file__).resolve().parents[1]  # <build>/python
BUILD = PACKAGE_PATH.parent
ROOT = Path(__file__).resolve().parents[2]


needs_source_tree = pytest.mark.skipif(
    not (ROOT / "Makefile").is_file() or not (ROOT / "examples" / "demo.py").is_file() or not shutil.which("make"),
    reason="not run from the source tree",
)


def make(*arguments):
    return subprocess.run(
        ["make", "-s", "--no-print-directory", *arguments, "BUILD=%s" % BUILD, "JOBS=2"],
        cwd=ROOT,
        capture_output=True,
        text=True,
        timeout=600,
    )


@needs_source_tree
def test_make_demo_shows_the_demo_not_the_build():
    result = make("demo")
    assert result.returncode == 0, result.stdout + result.stderr
    lines = result.stdout.splitlines()
    # A line on the build and one on the command, then the demo itself.
    assert lines[0].startswith("Building the package (output in ")
    assert lines[1].startswith("Running PYTHONPATH=%s/python pypy3 examples/demo.py examples/" % BUILD)
    assert lines[2] == ""
    assert lines[3].startswith("keys: ['categories', 'categorizations']")
    assert "to_json:" in lines
    assert result.stderr == ""


# Installed alone, under DESTDIR, the package is the one pypy3 imports from
# its site directory: the demo's first document loads through it. With
# PREFIX, the same layout goes under that prefix.
@needs_source_tree
@pytest.mark.parametrize("prefix", [None, "/opt/zv"])
def test_make_install_puts_the_package_where_pypy3_imports_it(tmp_path, prefix):
    destdir = tmp_path / "root"
    result = make("install", "DESTDIR=%s" % destdir, *(["PREFIX=%s" % prefix] if prefix else []))
    assert result.returncode == 0, result.stdout + result.stderr
    files = [path for path in destdir.rglob("*") if path.is_file()]
    assert sorted(path.name for path in files) == sorted(
        ["__init__.py", "rir.py", "_zavlek" + sysconfig.get_config_var("EXT_SUFFIX")]
    )
    (staged_package,) = {path.parent for path in files}
    assert staged_package.name == "zavlek"
    staged = staged_package.parent
    site_directory = Path("/", staged.relative_to(destdir))
    if prefix is None:
        assert str(site_directory) in site.getsitepackages()
    else:
        default = Path(sysconfig.get_path("platlib")).relative_to(sysconfig.get_path("data"))
        assert site_directory == Path(prefix, default)

    script = (
        "import sys, zavlek, zavlek._zavlek\n"
        "from zavlek.rir import LicenseClassifications\n"
        "print(zavlek.__file__)\n"
        "print(zavlek._zavlek.__file__)\n"
        "print(len(LicenseClassifications.from_yaml_file(sys.argv[1]).categories))\n"
    )
    example = ROOT / "examples" / "license-classifications.yml"
    environment = dict(os.environ, PYTHONPATH=str(staged))
    loaded = run_python(script, example, cwd=tmp_path, env=environment)
    assert loaded.returncode == 0, loaded.stderr
    module, native, categories = loaded.stdout.splitlines()
    assert Path(module).parent == staged_package
    assert Path(native).parent == staged_package
    assert int(categories) > 0


@pytest.mark.skipif(shutil.which("python3") is None, reason="no python3")
def test_another_interpreter_is_told_to_use_pypy3():
    environment = dict(os.environ, PYTHONPATH=str(PACKAGE_PATH))
    result = run_python("import zavlek.rir", interpreter="python3", env=environment)
    assert result.returncode != 0
    assert "built for PyPy: run this with pypy3" in result.stderr
