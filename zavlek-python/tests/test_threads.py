"""Threads that read one document at once see one tree: the root, every
record and every list of records is the one object the document keeps,
whichever thread made it first, and every record of a name is an instance of
the one class registered for it. Threads are started together and switch
as often as the interpreter allows, so that each step of making a value can
be cut anywhere."""
import json
import sys
import threading

import pytest

import zavlek.rir

from helpers import DEEP_READ, SAMPLES, run_python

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


# A thread loads and reads documents without pause while the main thread
# forks: each child loads and reads a document of its own and ends. Whatever
# the thread was doing at the fork, the child inherits nothing held that its
# reads wait for. At most `at_once` children run at a time; one still
# running `patience` seconds after its fork is killed. Prints, as JSON, how
# many children ended, were killed, or ended with a failure, and how many
# documents the thread read meanwhile.
FORK_WHILE_READING = DEEP_READ + """
import json, os, signal, sys, threading, time
from zavlek.rir import RirResult

text = open(sys.argv[1]).read()
forks, at_once, patience = int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
sys.setswitchinterval(1e-5)
expected = RirResult.from_yaml_str(text).to_dict()
stopped = [False]
read = [0]


def read_on():
    while not stopped[0]:
        reach(RirResult.from_yaml_str(text))
        read[0] += 1


thread = threading.Thread(target=read_on, daemon=True)
thread.start()
while read[0] < 3:
    time.sleep(1e-3)
running = {}
counts = {"ended": 0, "killed": 0, "failed": 0}


def reap():
    for pid, deadline in list(running.items()):
        done, status = os.waitpid(pid, os.WNOHANG)
        if not done and time.monotonic() > deadline:
            os.kill(pid, signal.SIGKILL)
            done, status = os.waitpid(pid, 0)
            counts["killed"] += 1
        elif done:
            counts["ended"] += 1
            counts["failed"] += status != 0
        if done:
            del running[pid]


for _ in range(forks):
    while len(running) >= at_once:
        reap()
        time.sleep(5e-4)
    pid = os.fork()
    if pid == 0:
        try:
            doc = RirResult.from_yaml_str(text)
            reach(doc)
            os._exit(0 if doc.to_dict() == expected else 2)
        except BaseException:
            os._exit(1)
    running[pid] = time.monotonic() + patience
while running:
    reap()
    time.sleep(5e-4)
stopped[0] = True
counts["read"] = read[0]
print(json.dumps(counts))
"""


def test_children_forked_while_a_thread_reads_documents_read_their_own():
    forks = 300
    result = run_python(FORK_WHILE_READING, SAMPLES / "rir-result.yml", forks, 8, 10, timeout=120)
    assert result.returncode == 0, result.stderr
    counts = json.loads(result.stdout)
    assert counts["killed"] == 0, ("children hung", counts)
    assert counts["ended"] == forks and counts["failed"] == 0, counts
    assert counts["read"] > 0  # the thread did read while the children were forked


# Two threads at the first read of a fresh record's field that holds
# records: one changes the list or dict it gets (the very one the document
# keeps), the other only reads it, many times over. Whichever of them made
# the field's records, and however late the other one finishes, the change
# stands exactly as made: nothing a caller inserted, removed or replaced is
# lost, duplicated or turned into a record, every record is an Object held
# once, and both got the one value the document keeps. Prints, as JSON, the
# rounds that went wrong (the first few, with what was wrong) and their
# count.
CHANGED_WHILE_READ = """
import json, sys, threading
from zavlek.rir import Object, RirResult

text = open(sys.argv[1]).read()
case, rounds = sys.argv[2], int(sys.argv[3])
sys.setswitchinterval(1e-6)
PLAIN = {"plain": True}

# A field of AnalyzerResult, its shape, and the change; what a change takes
# out (pop) must be the record it took.
CASES = {
    "insert into a list": ("packages", "list", lambda value: value.insert(0, PLAIN)),
    "pop from a list": ("packages", "list", lambda value: value.pop(0)),
    "replace in a list": ("packages", "list", lambda value: value.__setitem__(2, PLAIN)),
    "add to a map": ("dependency_graphs", "map", lambda value: value.__setitem__("added", PLAIN)),
    "delete from a map": ("dependency_graphs", "map", lambda value: value.pop(next(iter(value)))),
    "insert into a list in a map": ("issues", "map of lists",
                                    lambda value: next(iter(value.values())).insert(0, PLAIN)),
}
field, shape, change = CASES[case]


# What `value` holds: PLAIN by name, a record by its plain dict (an Object's
# to_dict; in a `plain` value, the dict itself), anything else marked as not
# a record.
def label(value, shape, plain=False):
    if value is PLAIN:
        return "PLAIN"
    if shape == "list":
        return [label(item, "record", plain) for item in value]
    if shape == "map":
        return {key: label(item, "record", plain) for key, item in value.items()}
    if shape == "map of lists":
        return {key: label(item, "list", plain) for key, item in value.items()}
    if plain:
        return value
    if isinstance(value, Object):
        return value.to_dict()
    return ["not a record", repr(value)]


def objects(value):
    if isinstance(value, Object):
        return [value]
    if type(value) is list:
        return [found for item in value for found in objects(item)]
    if type(value) is dict:
        return [found for item in value.values() for found in objects(item)]
    return []


# The change made to the plain value: what the field must hold afterwards.
plain = RirResult.from_yaml_str(text).to_dict()["analyzer"]["result"][field]
taken_plain = change(plain)
expected = label(plain, shape, True)
wrong = []
for round in range(rounds):
    result = RirResult.from_yaml_str(text).analyzer.result
    barrier = threading.Barrier(2)
    got = {}

    def changer():
        barrier.wait()
        value = got["changer"] = getattr(result, field)
        got["taken"] = change(value)

    def reader():
        barrier.wait()
        try:
            got["reader"] = getattr(result, field)
        except BaseException as error:
            got["reader"] = error

    threads = [threading.Thread(target=changer), threading.Thread(target=reader)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    kept = getattr(result, field)
    found = objects(kept)
    problems = []
    if got["reader"] is not kept:
        problems.append("the reader got %r" % (got["reader"],))
    if got["changer"] is not kept:
        problems.append("the changed value is not kept")
    if label(kept, shape) != expected:
        problems.append("holds %r" % (label(kept, shape),))
    if len(set(map(id, found))) != len(found):
        problems.append("holds a record twice")
    taken = got["taken"]
    if taken_plain is not None and not (isinstance(taken, Object) and taken.to_dict() == taken_plain
                                        and all(taken is not item for item in found)):
        problems.append("took %r" % (taken,))
    if problems:
        wrong.append([round, problems])
print(json.dumps({"wrong": len(wrong), "first": wrong[:3]}))
"""


@pytest.mark.parametrize("case", ["insert into a list", "pop from a list", "replace in a list", "add to a map",
                                  "delete from a map", "insert into a list in a map"])
def test_a_caller_changing_a_list_of_records_while_another_thread_first_reads_it_keeps_its_change(case):
    result = run_python(CHANGED_WHILE_READ, SAMPLES / "rir-result.yml", case, 300, timeout=60)
    assert result.returncode == 0, result.stderr
    outcome = json.loads(result.stdout)
    assert outcome["wrong"] == 0, outcome
