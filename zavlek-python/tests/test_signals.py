"""A signal whose handler raises, arriving while a call of the module runs,
is never lost: what the handler raises reaches the caller. Each case runs in
a fresh interpreter, since what a call does first in a process (the first
load, the first root build, the first conversion) is what matters here."""
import contextlib
import os
import sys
import textwrap
import threading

import pytest

import zavlek.rir

from helpers import SAMPLES, classifications, run_python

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
def interrupted_at_line(stop, watched):
    """Raises KeyboardInterrupt, as a signal's handler may between any two
    lines, at the line after the first `stop` lines run in functions named in
    `watched` (traced: the module's interpreted code is Python)."""
    run = [0]

    def line(frame, event, arg):
        if event == "line":
            run[0] += 1
            if run[0] > stop:
                raise KeyboardInterrupt()
        return line

    def call(frame, event, arg):
        return line if frame.f_code.co_name in watched else None

    sys.settrace(call)
    try:
        yield
    finally:
        sys.settrace(None)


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
