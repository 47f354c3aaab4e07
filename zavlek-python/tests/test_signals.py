"""A signal whose handler raises, arriving while a call of the module runs,
is never lost: what the handler raises reaches the caller. Each case runs in
a fresh interpreter, since what a call does first in a process (the first
load, the first root build, the first conversion) is what matters here.

Nor does what a handler raises leave anything behind: nothing held that
other threads wait for, no level of repr or comparison counted for good. A
handler that reads a document while its thread reads it gets what the
document keeps."""
import contextlib
import json
import os
import sys
import textwrap
import threading

import pytest

import zavlek.rir

from helpers import DEEP_READ, SAMPLES, classifications, run_python

FIRST_USE = textwrap.dedent(
    """
    import signal, sys
    import _zavlek_hooks as hooks
    from zavlek.rir import LicenseClassifications

    class Boom(Exception):
        pass

    def handler(signum, frame):
        raise Boom()

    signal.signal(signal.SIGUSR1, handler)
    case, path = sys.argv[1], sys.argv[2]
    text = "categories:\\n" + "".join("- name: c%d\\n" % i for i in range(2000))
    with open(path, "w") as f:
        f.write(text)

    def ready():
        return LicenseClassifications.from_yaml_str(text)

    call = {
        "load": lambda: (LicenseClassifications.from_yaml_str, text),
        "load a file": lambda: (LicenseClassifications.from_yaml_file, path),
        "root build": lambda: (ready().keys,),
        "to_dict": lambda: (ready().to_dict,),
        "to_json": lambda: (ready().to_json,),
        "record to_dict": lambda: (ready().categories[0].to_dict,),
    }[case]()
    try:
        hooks.with_signal(signal.SIGUSR1, *call)
    except Boom:
        print("raised")
    else:
        print("lost")
    # Whatever the signal met, the module goes on as usual.
    doc = ready()
    assert len(doc.to_dict()["categories"]) == 2000
    assert doc.to_dict() == {"categories": [c.to_dict() for c in doc.categories], "categorizations": []}
    print("ok")
    """
)


@pytest.mark.parametrize("case", ["load", "load a file", "root build", "to_dict", "to_json", "record to_dict"])
def test_a_signal_during_a_first_use_is_raised(hooks, tmp_path, case):
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join(filter(None, [os.path.dirname(hooks.__file__), env.get("PYTHONPATH")]))
    result = run_python(FIRST_USE, case, tmp_path / "doc.yml", env=env)
    assert result.stdout.split() == ["raised", "ok"], result.stderr


FIRST_LOAD = textwrap.dedent(
    """
    import signal, sys
    from zavlek.rir import LicenseClassifications

    class Alarm(Exception):
        pass

    alarms = []

    def handler(signum, frame):
        alarms.append(signum)
        if len(alarms) == 1:
            raise Alarm()

    path = sys.argv[1]
    signal.signal(signal.SIGALRM, handler)
    # Every millisecond, so that the first arrives while the file loads.
    signal.setitimer(signal.ITIMER_REAL, 0.001, 0.001)
    try:
        LicenseClassifications.from_yaml_file(path)
        print("loaded")
    except Alarm:
        print("raised")
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
    print(len(LicenseClassifications.from_yaml_file(path).categorizations))
    """
)


def test_an_alarm_during_the_first_load_of_a_large_file_is_raised(tmp_path):
    # A handler that raises once, as a SIGTERM handler calling sys.exit()
    # does: its exception reaches the caller of the load.
    result = run_python(FIRST_LOAD, classifications(tmp_path / "doc.yml", 40000))
    assert result.stdout.split() == ["raised", "40000"], result.stderr


@contextlib.contextmanager
def handled_at_line(stop, watched, handler, again=False):
    """Calls `handler()`, as a signal's handler may run between any two
    lines, at the line after the first `stop` lines run in functions named in
    `watched` (traced; the handler itself is not), and with `again` at every
    line after that too. What it raises goes on from that line."""
    run = [0]

    def line(frame, event, arg):
        if event == "line":
            run[0] += 1
            if run[0] == stop + 1 or again and run[0] > stop:
                handler()
        return line

    def call(frame, event, arg):
        return line if frame.f_code.co_name in watched else None

    sys.settrace(call)
    try:
        yield
    finally:
        sys.settrace(None)


def raise_interrupt():
    raise KeyboardInterrupt()


def interrupted_at_line(stop, watched):
    """Raises KeyboardInterrupt at the line after the first `stop` lines run
    in functions named in `watched`, and at every line after it (the
    module's interpreted code is Python, so it is traced)."""
    return handled_at_line(stop, watched, raise_interrupt, again=True)


def test_an_interrupt_between_any_two_lines_of_making_a_class_never_leaves_it_unpublished(hooks):
    # KeyboardInterrupt raised at each line of making and publishing a class
    # in turn, as a signal's handler may raise it between any two lines: the
    # next use of the name publishes the class if the interrupted one did
    # not, and every record of the name is an instance of that class.
    watched = {"class_for", "publish", "package_module"}
    for stop in range(1000):
        name = "HookInterrupted%d" % stop
        try:
            with interrupted_at_line(stop, watched):
                first = hooks.make(name, {})
        except KeyboardInterrupt:
            first = None
        again = hooks.make(name, {})
        assert getattr(zavlek.rir, name) is type(again), stop
        assert first is None or type(first) is type(again)
        if first is not None:
            break
    else:
        pytest.fail("never made to the end")
    assert stop > 10, stop  # the lines were reached


def test_an_interrupt_between_any_two_lines_of_reading_a_record_leaves_it_whole():
    # KeyboardInterrupt raised at each line of building the root and of
    # making a record's values in turn: afterwards the document answers as
    # one never interrupted does, its records stay the ones first handed
    # out, and no lock is left held (another thread reads it too).
    from zavlek.rir import RirResult

    text = (SAMPLES / "rir-result.yml").read_text()
    expected = RirResult.from_yaml_str(text).to_dict()
    watched = {"node", "settle", "made", "made_record", "value_of", "settled_record", "made_fields"}

    def browse(doc):
        package = doc.analyzer.result.packages[0]
        return [doc.analyzer, package, package.vcs_processed, doc.scanner.scan_results[0].summary]

    for stop in range(1000):
        doc = RirResult.from_yaml_str(text)
        try:
            with interrupted_at_line(stop, watched):
                first = browse(doc)
        except KeyboardInterrupt:
            first = None
        other = []
        reader = threading.Thread(target=lambda: other.append(browse(doc)), daemon=True)
        reader.start()
        reader.join(20)
        assert other, "a lock was left held (stop %d)" % stop
        again = browse(doc)
        assert all(a is b for a, b in zip(again, other[0]))
        assert first is None or all(a is b for a, b in zip(again, first))
        assert doc.to_dict() == expected
        if first is not None:
            break
    else:
        pytest.fail("never read to the end")
    assert stop > 10, stop  # the lines were reached


# Ctrl-C at random moments of the main thread's reads (a timer whose handler
# raises KeyboardInterrupt every 0.1 to 1 ms) while other threads read the
# same fresh documents: an interrupt can leave nothing held that the other
# threads wait for. An interrupted first read starts again, so interrupts
# that always came sooner than a read ends (under AddressSanitizer, a
# read can take longer than 1 ms) would never let the main thread finish
# one: after every ten in a row they come twice as far apart, and after
# the time cap no more come. The other threads read each document as soon
# as the main thread publishes it, and documents of their own while they
# wait for the next, so that they always read at the same time as the main
# thread. The handler raises once per arming and disarms itself, so the main
# thread's except clause is never interrupted; the timer itself keeps
# running. Prints, as JSON, the interrupts, the documents read, how
# many documents each other thread is behind once the main thread stops
# (after a grace period) and how many interrupts there had been when it last
# read one, and how many objects any thread got that its document does not
# keep.
CTRL_C_WHILE_THREADS_READ = DEEP_READ + """
import gc, json, os, random, signal, sys, threading, time
from zavlek.rir import RirResult

text = open(sys.argv[1]).read()
interrupts_wanted, documents_wanted, readers, grace = map(int, sys.argv[2:6])
sys.setswitchinterval(1e-5)
armed = [False]
interrupts = [0]
spacing = [1e-3]


def alarm(signum, frame):
    signal.setitimer(signal.ITIMER_REAL, random.uniform(1e-4, spacing[0]))
    if armed[0]:
        armed[0] = False
        raise KeyboardInterrupt()


def interrupted_reach(doc):
    # Read again from the start after each interrupt, as a program that
    # catches Ctrl-C and goes on would.
    tries = 0
    while True:
        try:
            spacing[0] = 1e-3 * 2 ** (tries // 10)
            armed[0] = time.monotonic() < cap
            got = reach(doc)
            armed[0] = False
            return got
        except KeyboardInterrupt:
            interrupts[0] += 1
            tries += 1


docs = []
stopped = [False]
seen = [[] for _ in range(readers)]
last = [0] * readers


def read(i):
    while True:
        if len(seen[i]) < len(docs):
            seen[i].append(reach(docs[len(seen[i])]))
            last[i] = interrupts[0]
        elif stopped[0]:
            return
        else:
            reach(RirResult.from_yaml_str(text))


threads = [threading.Thread(target=read, args=(i,), daemon=True) for i in range(readers)]
for thread in threads:
    thread.start()
# What the collector would run later (the callbacks of the import system's
# dropped locks) runs now, before any interrupt.
gc.collect()
signal.signal(signal.SIGALRM, alarm)
signal.setitimer(signal.ITIMER_REAL, 1e-3)
mine = []
# Long enough for the counts wanted under AddressSanitizer, which reaches
# them in 20 to 45 s here; without it, in about 10 s.
cap = time.monotonic() + 90
while (interrupts[0] < interrupts_wanted or len(docs) < documents_wanted) and time.monotonic() < cap:
    doc = RirResult.from_yaml_str(text)
    docs.append(doc)
    mine.append(interrupted_reach(doc))
signal.setitimer(signal.ITIMER_REAL, 0)
stopped[0] = True
end = time.monotonic() + grace
for thread in threads:
    thread.join(max(0, end - time.monotonic()))
behind = [len(docs) - len(each) for each in seen]
strays = 0
for k, doc in enumerate(docs):
    kept = reach(doc)
    for each in [mine] + seen:
        if k < len(each):
            strays += sum(got is not held for got, held in zip(each[k], kept))
print(json.dumps({"interrupts": interrupts[0], "documents": len(docs), "behind": behind, "last": last,
                  "strays": strays}))
sys.stdout.flush()
# Threads that wait for good must not keep the interpreter from ending.
os._exit(0)
"""


def test_ctrl_c_in_the_main_thread_never_stalls_other_threads_reading_the_same_documents():
    interrupts, documents, readers = 4000, 200, 3
    result = run_python(CTRL_C_WHILE_THREADS_READ, SAMPLES / "rir-result.yml", interrupts, documents, readers, 10,
                        timeout=150)
    assert result.returncode == 0, result.stderr
    run = json.loads(result.stdout)
    assert run["interrupts"] >= interrupts and run["documents"] >= documents, ("too slow", run)
    # A stalled thread's last read tells after how many interrupts it stopped.
    assert run["behind"] == [0] * readers, ("other threads stalled", run)
    assert run["strays"] == 0


def browse_first(doc):
    # The root, records, a list and a map of records, reached through records
    # that are read for the first time.
    result = doc.analyzer.result
    package = result.packages[0]
    return [doc.analyzer, result, result.packages, package, package.vcs_processed, result.dependency_graphs,
            result.dependency_graphs["Maven"], doc.scanner.scan_results[0].summary]


def test_a_handler_reading_a_record_during_its_threads_first_read_gets_what_the_document_keeps():
    # A signal's handler that reads the same records at each line of building
    # the root and of making a record's values in turn, and marks the records
    # it got: once the interrupted read ends, the document keeps what the
    # handler got (marks and all), and so the interrupted read got it too.
    from zavlek.rir import RirResult

    text = (SAMPLES / "rir-result.yml").read_text()
    watched = {"node", "value_of", "settle", "made", "made_record"}
    for stop in range(5000):
        doc = RirResult.from_yaml_str(text)
        handled = []

        def handler():
            got = browse_first(doc)
            for value in got:
                if isinstance(value, zavlek.rir.Object):
                    value.mark = stop
            handled.append(got)

        with handled_at_line(stop, watched, handler):
            first = browse_first(doc)
        if not handled:
            break
        kept = browse_first(doc)
        assert all(a is b for a, b in zip(handled[0], kept)), stop
        assert all(a is b for a, b in zip(first, kept)), stop
        assert all(getattr(value, "mark", stop) == stop for value in kept), stop
    else:
        pytest.fail("never read to the end")
    assert stop > 100, stop  # the lines were reached


# The same with a real signal: a timer whose handler, every 0.1 to 1 ms,
# reads the document that the main thread is reading for the first time
# and marks the records it got. Prints, as JSON, the documents read, the
# handler's runs, how many of them began inside the module's making of
# values, and how many objects (of the main thread's reads or of the
# handler's) the document does not keep.
HANDLER_READS = DEEP_READ + """
import json, random, signal, sys
from zavlek.rir import Object, RirResult

text = open(sys.argv[1]).read()
documents = int(sys.argv[2])
MAKING = {"node", "value_of", "settled_record", "made_fields", "settle", "made", "made_record"}
current = [None]
handled = []
inside = [0]


def handler(signum, frame):
    doc = current[0]
    if doc is not None:
        got = reach(doc)
        for value in got:
            if isinstance(value, Object):
                value.mark = True
        handled.append((doc, got))
        inside[0] += frame.f_code.co_name in MAKING
    signal.setitimer(signal.ITIMER_REAL, random.uniform(1e-4, 1e-3))


signal.signal(signal.SIGALRM, handler)
signal.setitimer(signal.ITIMER_REAL, 1e-3)
strays = runs = 0
for _ in range(documents):
    doc = RirResult.from_yaml_str(text)
    current[0] = doc
    first = reach(doc)
    current[0] = None
    kept = reach(doc)
    strays += sum(a is not b for a, b in zip(first, kept))
    mine = [got for read, got in handled if read is doc]
    for got in mine:
        strays += sum(a is not b for a, b in zip(got, kept))
    if mine:
        strays += sum(not hasattr(value, "mark") for value in kept if isinstance(value, Object))
    runs += len(mine)
    del handled[:]
signal.setitimer(signal.ITIMER_REAL, 0)
print(json.dumps({"documents": documents, "runs": runs, "inside": inside[0], "strays": strays}))
"""


def test_a_signal_handler_reading_the_document_its_thread_first_reads_gets_what_the_document_keeps():
    result = run_python(HANDLER_READS, SAMPLES / "rir-result.yml", 1000, timeout=60)
    assert result.returncode == 0, result.stderr
    run = json.loads(result.stdout)
    assert run["strays"] == 0, run
    assert run["inside"] >= 20, ("the handler seldom ran inside the making of values", run)


# repr, == and != of a record in a loop, with a timer whose handler raises
# KeyboardInterrupt every 0.1 ms (once per arming, as above): wherever the
# interrupts land, the thread's nesting count ends at zero and the record's
# repr and comparisons go on as before. Prints, as JSON, the interrupts, the
# count left, and whether repr, == and != still give what they gave first.
INTERRUPTED_NESTING = """
import gc, json, signal, sys, time
from zavlek.rir import Object, RirResult

doc = RirResult.from_yaml_file(sys.argv[1])
wanted = int(sys.argv[2])
nesting = Object.__dict__["keys"].__globals__["nesting"]
record = doc.analyzer.result.packages[0]
text = repr(record)
armed = [False]
interrupts = 0


def alarm(signum, frame):
    if armed[0]:
        armed[0] = False
        raise KeyboardInterrupt()


gc.collect()
signal.signal(signal.SIGALRM, alarm)
signal.setitimer(signal.ITIMER_REAL, 1e-4, 1e-4)
cap = time.monotonic() + 30
while interrupts < wanted and time.monotonic() < cap:
    try:
        armed[0] = True
        repr(record)
        record == record
        record != record
        armed[0] = False
    except KeyboardInterrupt:
        interrupts += 1
signal.setitimer(signal.ITIMER_REAL, 0)
left = nesting.depth
try:
    still = [repr(record) == text, record == record, not (record != record)]
except RecursionError as error:
    still = repr(error)
print(json.dumps({"interrupts": interrupts, "left": left, "still": still}))
"""


def test_interrupts_in_repr_and_comparisons_leave_the_nesting_count_at_zero():
    result = run_python(INTERRUPTED_NESTING, SAMPLES / "rir-result.yml", 20000, timeout=60)
    assert result.returncode == 0, result.stderr
    run = json.loads(result.stdout)
    assert run["interrupts"] >= 20000, ("too slow", run)
    assert run["left"] == 0 and run["still"] == [True, True, True], run


# The functions that count the levels of repr and comparisons, and those
# that run at each level.
NESTING_LINES = {"entered", "running_levels", "__repr__", "__eq__", "__ne__"}


def nesting():
    return zavlek.rir.Object.__dict__["keys"].__globals__["nesting"]


@pytest.mark.parametrize("start", ["zero", "the recursion limit"])
def test_an_interrupt_at_any_line_of_counting_levels_leaves_the_count_right(start):
    # KeyboardInterrupt raised once, at each line of repr, == and != of a
    # record in turn: the count is back at zero at once, or, where an earlier
    # fault had left it too high (at the limit), after the next call, which
    # counts the levels really running.
    from zavlek.rir import RirResult

    record = RirResult.from_yaml_file(str(SAMPLES / "rir-result.yml")).analyzer.result.packages[0]
    text = repr(record)

    count = nesting()
    try:
        for stop in range(100000):
            count.depth = 0 if start == "zero" else sys.getrecursionlimit()
            try:
                with handled_at_line(stop, NESTING_LINES, raise_interrupt):
                    repr(record), record == record, record != record
                finished = True
            except KeyboardInterrupt:
                finished = False
            if start == "zero":
                assert count.depth == 0, stop
            assert [repr(record) == text, record == record, not (record != record)] == [True] * 3, stop
            assert count.depth == 0, stop
            if finished:
                break
        else:
            pytest.fail("never ran to the end")
    finally:
        count.depth = 0
    assert stop > 100, stop  # the lines were reached
