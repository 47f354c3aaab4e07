"""Loops that drop what they make stay near their live size without
gc.collect(): under PyPy, a document's own memory and the C-level twins of
the objects made through the C API are outside the collector's heap, so the
module reports them to it. Each case runs in a fresh interpreter and
bounds how far the resident size grows past its level after a warm-up."""
import os
import sys
import textwrap

import pytest

from helpers import SAMPLES, classifications, run_python

pytestmark = pytest.mark.skipif(sys.implementation.name != "pypy", reason="PyPy's collector")

# The nursery that the loops are measured with. PyPy picks half the
# last-level cache, which makes its floor of eight nurseries anything from
# a few megabytes to gigabytes: a large one is what the module's reports
# are weighted against, so it is set rather than left to the machine.
LARGE_NURSERY = dict(os.environ, PYPY_GC_NURSERY="240MB")

SCRIPT = textwrap.dedent(
    """
    import sys
    from zavlek.rir import LicenseClassifications, Object

    def resident():
        with open("/proc/self/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) * 1024

    def text(categorizations):
        lines = ["categories:"] + ["- name: c%d\\n  description: kind %d" % (i, i) for i in range(50)]
        lines.append("categorizations:")
        for i in range(categorizations):
            lines.append("- id: LicenseRef-%d\\n  categories: [c%d, c%d]" % (i, i % 50, (i * 7) % 50))
        return "\\n".join(lines) + "\\n"

    case, rounds = sys.argv[1], int(sys.argv[2])
    size = {"small": 5, "large": 40000}[case.split()[-1]]
    source = text(size)
    path = sys.argv[3]
    with open(path, "w") as f:
        f.write(source)
    obj = Object("A", {"f%d" % i: i for i in range(10)})
    kept = []
    # One document for the whole loop: only what each call makes is dropped.
    document = LicenseClassifications.from_yaml_str(source) if case.startswith("kept") else None
    if case.startswith("kept browsed"):
        # Its root and every record made: to_dict then copies the Objects.
        [c.categories for c in document.categorizations]

    def step(i):
        if case.startswith("load file"):
            LicenseClassifications.from_yaml_file(path)
        elif case.startswith("load"):
            LicenseClassifications.from_yaml_str(source)
        elif case.startswith("browse"):
            doc = LicenseClassifications.from_yaml_str(source)
            len(doc.categorizations)
        elif case.startswith("read"):
            # Records read one by one and converted, and one kept past its
            # document, which holds the document's records until it goes.
            doc = LicenseClassifications.from_yaml_str(source)
            kept.append(doc.categorizations[-1])
            del kept[:-2]
            [c.categories for c in doc.categorizations[::50]]
            doc.categories[0].to_dict()
            Object("L", {"all": doc.categorizations[:100]}).to_dict()
        elif case.startswith("kept to_dict") or case.startswith("kept browsed to_dict"):
            document.to_dict()
        elif case.startswith("kept to_json"):
            document.to_json()
        elif case.startswith("to_dict"):
            LicenseClassifications.from_yaml_str(source).to_dict()
        elif case.startswith("to_json"):
            LicenseClassifications.from_yaml_str(source).to_json()
        elif case.startswith("keys"):
            obj.keys()
            obj.items()
            obj.values()
        elif case.startswith("Object"):
            Object("A", {"x": i, "y": "s"})

    # The collector's nursery is resident once it has filled up: fill it
    # before the base is taken.
    import gc
    minor = []
    gc.hooks.on_gc_minor = minor.append
    while not minor:
        junk = [None] * 1000
    gc.hooks.on_gc_minor = None
    for i in range(max(1, rounds // 10)):
        step(i)
    base = resident()
    highest = base
    for i in range(rounds):
        step(i)
        if i % max(1, rounds // 50) == 0:
            highest = max(highest, resident())
    print((highest - base) >> 20)
    """
)

# (case, rounds, bound on the growth in MB). A large document is about
# 1.5 MB of text; each round of a large case holds some 10 to 60 MB. The
# kept cases convert one document loaded before the loop, so that no load
# reports anything: what brings a collection is the calls' own reports.
# Without the reports, each of these grows two to five times past its bound
# on a machine whose collector has a large nursery (it starts no major
# collection below eight nurseries of heap).
CASES = [
    ("load small", 60000, 60),
    ("load file small", 40000, 60),
    ("load large", 30, 60),
    ("browse small", 15000, 80),
    ("browse large", 12, 160),
    ("read small", 30000, 80),
    ("read large", 12, 160),
    ("to_dict small", 10000, 100),
    ("to_dict large", 12, 320),
    ("to_json large", 30, 120),
    ("kept to_dict large", 60, 60),
    ("kept browsed to_dict large", 60, 60),
    ("kept to_json large", 60, 100),
    ("keys small", 100000, 70),
    ("Object small", 200000, 110),
]


@pytest.mark.parametrize("case, rounds, bound", CASES, ids=[c[0] for c in CASES])
def test_loops_that_drop_what_they_make_stay_flat(tmp_path, case, rounds, bound):
    result = run_python(SCRIPT, case, rounds, tmp_path / "doc.yml", env=LARGE_NURSERY, timeout=120)
    assert result.returncode == 0, result.stderr
    assert int(result.stdout) < bound, "%s grew by %s MB" % (case, result.stdout.strip())


GIVE_BACK_SCRIPT = textwrap.dedent(
    """
    import gc
    import sys
    from zavlek.rir import LicenseClassifications

    def resident():
        with open("/proc/self/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) * 1024

    path = sys.argv[1]
    LicenseClassifications.from_yaml_file(path)
    gc.collect()
    gc.collect()
    base = resident()
    doc = LicenseClassifications.from_yaml_file(path)
    loaded = resident()
    del doc
    gc.collect()
    gc.collect()
    print((loaded - base) >> 20, (resident() - base) >> 20)
    """
)


def test_a_dropped_document_gives_its_memory_back(tmp_path):
    # Its records are a great many small blocks, which the C library would
    # otherwise keep for the process.
    result = run_python(GIVE_BACK_SCRIPT, classifications(tmp_path / "doc.yml", 300000), timeout=120)
    assert result.returncode == 0, result.stderr
    held, left = (int(x) for x in result.stdout.split())
    assert held > 20, "the document held only %d MB" % held
    assert left < 8, "%d of the document's %d MB stayed after it was dropped" % (left, held)


# The start of a child's script that reads what the C library's allocator
# holds: PyPy's heap and the module's memory alike.
MALLINFO = textwrap.dedent(
    """
    import cffi

    ffi = cffi.FFI()
    ffi.cdef("struct mallinfo2 { size_t arena, ordblks, smblks, hblks, hblkhd, usmblks, fsmblks, uordblks,"
             " fordblks, keepcost; }; struct mallinfo2 mallinfo2(void);")
    mallinfo = ffi.dlopen(None).mallinfo2
    """
)

KEPT_SCRIPT = MALLINFO + textwrap.dedent(
    """
    import gc
    import sys
    from zavlek.rir import LicenseClassifications

    def allocated():
        # What the C library holds once collections free nothing more: PyPy's
        # heap and the document's records alike.
        held = None
        for _ in range(20):
            gc.collect()
            info = mallinfo()
            now = info.uordblks + info.hblkhd
            if held is not None and abs(now - held) < 65536:
                break
            held = now
        return now

    path = sys.argv[1]
    LicenseClassifications.from_yaml_file(path).categories[0].name
    base = allocated()
    doc = LicenseClassifications.from_yaml_file(path)
    kept = [doc.categorizations[7], doc.categories[3]]
    kept[1].name
    loaded = allocated()
    del doc
    left = allocated()
    assert kept[0].id == "LicenseRef-7" and kept[1].name == "c3"
    print((loaded - base) >> 20, (left - base) >> 20)
    """
)


def test_a_record_kept_from_a_dropped_document_holds_its_own_size(tmp_path):
    # Read or not, a record refers to nothing of its document: the loaded
    # records, their text and the rest of the tree are freed with it.
    result = run_python(KEPT_SCRIPT, classifications(tmp_path / "doc.yml", 300000), timeout=120)
    assert result.returncode == 0, result.stderr
    held, left = (int(x) for x in result.stdout.split())
    assert held > 40, "the document and its tree held only %d MB" % held
    assert left < 4, "%d of the document's %d MB stayed with two of its records" % (left, held)


TEXT_SCRIPT = MALLINFO + textwrap.dedent(
    """
    import gc
    import sys
    from zavlek.rir import LicenseClassifications

    def allocated():
        info = mallinfo()
        return info.uordblks + info.hblkhd

    doc = LicenseClassifications.from_yaml_file(sys.argv[1])
    doc.to_json()
    gc.collect()
    gc.collect()
    base = allocated()
    text = doc.to_json()
    print(len(text) >> 20, (allocated() - base) >> 20)
    """
)


def test_to_json_holds_only_its_text_once_it_returns(tmp_path):
    # The C++ text is freed as soon as the interpreter has its own copy, not
    # when the collector finalizes the view it was read through: measured
    # before any collection could.
    result = run_python(TEXT_SCRIPT, classifications(tmp_path / "doc.yml", 100000), timeout=120)
    assert result.returncode == 0, result.stderr
    size, held = (int(x) for x in result.stdout.split())
    assert size > 5, "the text has only %d MB" % size
    assert held <= size * 1.25, "to_json of %d MB held %d MB" % (size, held)


def test_texts_outlive_collections_during_their_decoding(tmp_path):
    # With a small nursery, collections come while the interpreter copies a
    # handed-over text: one may finalize the view the copy reads through,
    # which must not free the text under it.
    code = """
        import json, sys
        from zavlek.rir import LicenseClassifications
        path = sys.argv[1]
        text = LicenseClassifications.from_yaml_file(path).to_json()
        plain = LicenseClassifications.from_yaml_file(path).to_dict()
        doc = LicenseClassifications.from_yaml_file(path)
        assert len(doc.keys()) == 2
        assert json.loads(text) == plain == doc.to_dict()
        print("ok")
        """
    env = dict(os.environ, PYPY_GC_NURSERY="1MB")
    result = run_python(code, classifications(tmp_path / "doc.yml", 40000), env=env, timeout=120)
    assert result.returncode == 0 and result.stdout.strip() == "ok", (result.returncode, result.stderr[-2000:])


DEEP_SCRIPT = textwrap.dedent(
    """
    import gc
    import sys
    from zavlek.rir import RirResult

    def resident():
        with open("/proc/self/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) * 1024

    path, rounds = sys.argv[1], int(sys.argv[2])

    def step():
        d = RirResult.from_yaml_file(path)
        return d.scanner.scan_results[0].summary.licenses[0].location.path

    minor = []
    gc.hooks.on_gc_minor = minor.append
    while not minor:
        junk = [None] * 1000
    gc.hooks.on_gc_minor = None
    for i in range(rounds // 10):
        step()
    base = highest = resident()
    for i in range(rounds):
        step()
        if i % (rounds // 50) == 0:
            highest = max(highest, resident())
    print((highest - base) >> 20)
    """
)


def test_a_loop_that_reads_deep_into_documents_stays_flat():
    # Each document's tree is made as it is read and dropped with it.
    result = run_python(DEEP_SCRIPT, SAMPLES / "rir-result.yml", 8000, env=LARGE_NURSERY, timeout=120)
    assert result.returncode == 0, result.stderr
    assert int(result.stdout) < 80, "reading deep grew by %s MB" % result.stdout.strip()


LARGE_HEAP_SCRIPT = textwrap.dedent(
    """
    import gc
    import sys
    from zavlek.rir import LicenseClassifications

    source = open(sys.argv[1]).read()
    document = LicenseClassifications.from_yaml_str(source)
    calls = {
        "to_json": document.to_json,
        "to_dict": lambda: LicenseClassifications.from_yaml_str(source).to_dict(),
        "load": lambda: LicenseClassifications.from_yaml_str(source),
    }
    # A process that keeps about 1.2 GB of live objects, settled first.
    kept = [[str(i), (i, i)] for i in range(6 * 10**6)]
    gc.collect()
    stats = gc._get_stats(False)
    heap = (stats.total_arena_memory + stats.total_rawmalloced_memory) >> 20
    majors = []
    gc.hooks.on_gc_collect = majors.append
    for name, call in calls.items():
        del majors[:]
        for _ in range(30):
            call()
        print(name, len(majors))
    gc.hooks.on_gc_collect = None
    print("heap", heap)
    """
)


def test_a_large_heap_is_not_collected_over_and_over(tmp_path):
    # What the module reports weighs against the collector's floor while the
    # heap is small; past it, the collector's own pace holds: some 30 calls
    # that each make a few megabytes start no major collection of a heap of
    # a gigabyte (they started one every two or three calls when reports
    # were weighted alike at any heap size).
    result = run_python(LARGE_HEAP_SCRIPT, classifications(tmp_path / "doc.yml", 40000), env=LARGE_NURSERY,
                        timeout=120)
    assert result.returncode == 0, result.stderr
    figures = dict(line.split() for line in result.stdout.splitlines())
    assert int(figures.pop("heap")) > 900, result.stdout
    assert all(int(majors) <= 1 for majors in figures.values()), figures
