"""Threads that read one document at once see one tree: the root, every
record and every list of records is the one object the document keeps,
whichever thread made it first, and every record of a name is an instance of
the one class registered for it. Threads are started together and switch
as often as the interpreter allows, so that each step of making a value can
be cut anywhere."""
import sys
import threading

import zavlek.rir

from helpers import SAMPLES, run_python

THREADS = 4

# Reads the same records of a fresh document from every thread at once;
# prints how many records a thread got that the document does not hold
# afterwards, and how many marks that threads set on records were lost.
ONE_TREE = """
import sys, threading
from zavlek.rir import RirResult

text = open(sys.argv[1]).read()
rounds, threads = int(sys.argv[2]), int(sys.argv[3])
sys.setswitchinterval(1e-6)


def reach(doc):
    # Through the root, runs, lists of records and records nested in them.
    found = [doc["analyzer"], doc["analyzer"].result]
    for package in doc["analyzer"].result.packages:
        found += [package, package.declared_licenses_processed, package.vcs_processed]
    for project in doc["analyzer"].result.projects:
        found += [project] + (project.scopes or [])
    found.append(doc.scanner)
    for result in doc.scanner.scan_results:
        found += [result, result.summary] + result.summary.licenses
    return found


strays = lost = 0
for _ in range(rounds):
    doc = RirResult.from_yaml_str(text)
    barrier = threading.Barrier(threads)
    seen = [None] * threads

    def run(i):
        barrier.wait()
        got = seen[i] = reach(doc)
        setattr(got[-1], "mark%d" % i, True)

    started = [threading.Thread(target=run, args=(i,)) for i in range(threads)]
    for thread in started:
        thread.start()
    for thread in started:
        thread.join()
    kept = reach(doc)
    strays += sum(got is not held for each in seen for got, held in zip(each, kept))
    lost += sum(not hasattr(kept[-1], "mark%d" % i) for i in range(threads))
print(strays, lost)
"""


def test_threads_reading_fresh_documents_get_the_records_the_document_keeps():
    result = run_python(ONE_TREE, SAMPLES / "rir-result.yml", 200, THREADS, timeout=120)
    assert result.stdout.split() == ["0", "0"], result.stderr


# Threads that build the first roots of a process at once: every record
# they reach is an instance of the class published for its name.
FIRST_CLASSES = """
import sys, threading
import zavlek.rir
from zavlek.rir import Object, LicenseClassifications, RepositoryConfiguration, RirResult

sys.setswitchinterval(1e-6)
documents = [(RirResult, sys.argv[1]), (RepositoryConfiguration, sys.argv[2]), (LicenseClassifications, sys.argv[3])]
texts = [(cls, open(path).read()) for cls, path in documents]
threads = int(sys.argv[4])
barrier = threading.Barrier(threads)
classes = [{} for _ in range(threads)]


def records(value, found):
    if isinstance(value, Object):
        found.setdefault(value.__type__, set()).add(type(value))
        for field in value.values():
            records(field, found)
    elif type(value) in (list, tuple):
        for item in value:
            records(item, found)
    elif type(value) is dict:
        for item in value.values():
            records(item, found)


def run(i):
    loaded = [cls.from_yaml_str(text) for cls, text in texts]
    barrier.wait()
    for doc in loaded[i % 3:] + loaded[:i % 3]:
        records(list(doc.items()), classes[i])


started = [threading.Thread(target=run, args=(i,)) for i in range(threads)]
for thread in started:
    thread.start()
for thread in started:
    thread.join()
documents = [name for name in zavlek.rir.__all__ if name != "Object"]
wrong = []
for name in set().union(*classes):
    made = set().union(*[found.get(name, set()) for found in classes])
    published = None if name in documents else getattr(zavlek.rir, name, None)
    if len(made) != 1 or (published is not None and made != {published}):
        wrong.append(name)
print(len(wrong), sorted(wrong))
"""


def test_threads_making_the_classes_of_a_process_share_one_class_per_name():
    # Classes are made once per process: each run is a fresh interpreter.
    samples = [SAMPLES / name for name in ("rir-result.yml", "repository-configuration.yml",
                                           "license-classifications.yml")]
    for _ in range(6):
        result = run_python(FIRST_CLASSES, *samples, THREADS)
        assert result.stdout.strip() == "0 []", result.stderr


def test_threads_making_one_new_class_at_once_share_it(hooks):
    # The first class stored for a name is the name's: a thread whose own
    # class lost takes it, and it alone is published.
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-6)
    try:
        for round in range(300):
            name = "HookRace%d" % round
            barrier = threading.Barrier(THREADS)
            made = [None] * THREADS

            def run(i):
                barrier.wait()
                made[i] = hooks.make(name, {"i": i})

            started = [threading.Thread(target=run, args=(i,)) for i in range(THREADS)]
            for thread in started:
                thread.start()
            for thread in started:
                thread.join()
            assert {type(obj) for obj in made} == {getattr(zavlek.rir, name)}, name
            assert [obj.i for obj in made] == list(range(THREADS))
    finally:
        sys.setswitchinterval(interval)
