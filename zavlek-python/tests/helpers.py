"""Helpers shared by the tests of this folder."""
import math
import re
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

import zavlek.rir
from zavlek.rir import LicenseClassifications, Object, RepositoryConfiguration, RirResult

DOCUMENT_CLASSES = [LicenseClassifications, RepositoryConfiguration, RirResult]

ROOT = Path(__file__).resolve().parents[2]
TEST_DOCUMENTS = ROOT / "zavlek" / "tests" / "documents"
SAMPLES = ROOT / "examples"


def records(value):
    """Every Object below `value`, depth first."""
    if isinstance(value, Object):
        yield value
        for _, field in value.items():
            yield from records(field)
    elif isinstance(value, list):
        for item in value:
            yield from records(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from records(item)


def kind_directory(cls):
    """A document class's folder of test documents: its name in lower snake
    case (RirResult: rir_result); samples spell it with '-' as well."""
    return re.sub(r"(?<!^)([A-Z])", r"_\1", cls.__name__).lower()


def documents():
    """(class, path) of every test document of every kind (in subfolders
    too) and of every sample in examples/, test documents first."""
    found = []
    for cls in DOCUMENT_CLASSES:
        directory = kind_directory(cls)
        found += [(cls, path) for path in sorted((TEST_DOCUMENTS / directory).rglob("*.yml"))]
        found += [(cls, path) for path in sorted(SAMPLES.glob("*.yml"))
                  if path.name.replace("-", "_").startswith(directory)]
    return found


def expected_json(path):
    """The expected JSON text of a test document, kept beside it (the C++
    round trip writes and checks it): what to_json gives. None for samples."""
    if not path.is_relative_to(TEST_DOCUMENTS):
        return None
    expected = path.with_suffix(".json")
    text = expected.read_bytes().decode("utf-8")
    assert text.endswith("\n"), expected
    return text[:-1]


def check_classes_and_keys(value, parsed, path="doc"):
    """Walks a document's Object tree and the parsed JSON of its to_json side
    by side: each record is an instance of the class its `__type__` names,
    published on zavlek.rir unless a document class has the name, and its
    keys() are its JSON object's keys, in order; other values are those of
    the JSON text (a NaN or an infinity is null there)."""
    if isinstance(value, Object):
        cls = type(value)
        assert value.__type__ == cls.__name__, path
        assert cls.__module__ == "zavlek.rir", path
        # Published under its name, where no document class holds it.
        published = getattr(zavlek.rir, cls.__name__)
        assert published is cls or published in DOCUMENT_CLASSES, path
        assert type(parsed) is dict and value.keys() == list(parsed), (path, value.keys(), list(parsed))
        for key, field in value.items():
            check_classes_and_keys(field, parsed[key], "%s.%s" % (path, key))
    elif type(value) is dict:
        assert type(parsed) is dict and list(value) == list(parsed), path
        for key, item in value.items():
            check_classes_and_keys(item, parsed[key], "%s[%r]" % (path, key))
    elif type(value) is list:
        assert type(parsed) is list and len(value) == len(parsed), path
        for index, (item, other) in enumerate(zip(value, parsed)):
            check_classes_and_keys(item, other, "%s[%d]" % (path, index))
    elif type(value) is float and not math.isfinite(value):
        assert parsed is None, path
    else:
        assert type(parsed) is type(value) and parsed == value, (path, value, parsed)


def classifications(path, categorizations):
    """Writes license classifications of 50 categories and `categorizations`
    categorizations (about 45 bytes each) to `path`; returns `path`."""
    with open(path, "w") as f:
        f.write("categories:\n" + "".join("- name: c%d\n  description: kind %d\n" % (i, i) for i in range(50)))
        f.write("categorizations:\n")
        for i in range(categorizations):
            f.write("- id: LicenseRef-%d\n  categories: [c%d, c%d]\n" % (i, i % 50, (i * 7) % 50))
    return path


# The start of a child's script that caps its own address space (services
# run under one: ulimit -v, prlimit --as). Under AddressSanitizer, whose
# shadow memory takes the address space, a cap means nothing.
ADDRESS_SPACE = """
import resource


def address_space():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmSize:"):
                return int(line.split()[1]) * 1024


def sanitized():
    with open("/proc/self/maps") as maps:
        return "libasan" in maps.read()


def cap_address_space(headroom):
    \"\"\"Caps the address space at what is mapped now and `headroom` bytes
    more; returns the limits as they were.\"\"\"
    limits = resource.getrlimit(resource.RLIMIT_AS)
    resource.setrlimit(resource.RLIMIT_AS, (address_space() + headroom, limits[1]))
    return limits
"""


# The start of a child's script that reads the sample RIR result deeply:
# `reach(doc)` gives the records, lists and maps of records that the read
# goes through (runs, packages and their nested records, dependency graphs,
# provenances, scan results and their findings), always in one order, so
# that what two readers got can be compared item by item.
DEEP_READ = """
def reach(doc):
    analyzer = doc["analyzer"]
    result = analyzer.result
    found = [analyzer, result, result.packages, result.dependency_graphs, result.issues]
    for package in result.packages:
        found += [package, package.declared_licenses_processed, package.vcs_processed, package.binary_artifact,
                  package.binary_artifact.hash]
    for project in result.projects:
        found += [project, project.scopes] + project.scopes
    for graph in result.dependency_graphs.values():
        found += [graph, graph.nodes, graph.scope_roots] + graph.nodes + graph.scope_roots
    for issues in result.issues.values():
        found += [issues] + issues
    found.append(doc.scanner)
    for provenance in doc.scanner.provenances:
        found += [provenance, provenance.package_provenance, provenance.sub_repositories]
    for scanned in doc.scanner.scan_results:
        found += [scanned, scanned.provenance, scanned.summary] + scanned.summary.licenses + scanned.summary.copyrights
    return found
"""


def start_python(code, *args, interpreter=sys.executable, env=None, cwd=None):
    """Starts `code`, its common indentation removed, in a child interpreter
    (this one unless `interpreter` names another) with `args` as its
    sys.argv[1:]; its output is read as text from pipes."""
    return subprocess.Popen([interpreter, "-c", textwrap.dedent(code), *map(str, args)], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, env=env, cwd=cwd)


def run_python(code, *args, timeout=60, **options):
    """Runs `code` as `start_python` does and returns the finished process;
    one that outlives `timeout` seconds is killed."""
    child = start_python(code, *args, **options)
    try:
        out, err = child.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        child.kill()
        child.communicate()
        raise
    return subprocess.CompletedProcess(child.args, child.returncode, out, err)


def uninitialised(cls):
    """An instance of `cls` made without its constructor; the test is skipped
    where the interpreter refuses to make one."""
    try:
        return object.__new__(cls)
    except TypeError:
        pytest.skip("the interpreter refuses object.__new__ for this class")
