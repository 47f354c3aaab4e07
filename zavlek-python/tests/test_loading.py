"""Loading documents: argument binding, file errors and reading errors."""
import os
import pathlib
import signal
import threading
import time

import pytest

from helpers import ADDRESS_SPACE, DOCUMENT_CLASSES, run_python, start_python, uninitialised

by_name = pytest.mark.parametrize("cls", DOCUMENT_CLASSES, ids=lambda c: c.__name__)


def binding_cases(method, param):
    full = "{cls}." + method + "()"
    return [
        ((), {}, full + " missing 1 required positional argument: '" + param + "'"),
        (("a", "b"), {}, full + " takes 1 positional arguments but 2 were given"),
        (("a", "b", "c"), {}, full + " takes 1 positional arguments but 3 were given"),
        ((), {"other": "a"}, full + " got an unexpected keyword argument 'other'"),
        (("a",), {"other": "a"}, full + " got an unexpected keyword argument 'other'"),
        (("a",), {param: "a"}, full + " got multiple values for argument '" + param + "'"),
        (("a", "b"), {"other": "a"}, full + " takes 1 positional arguments but 2 were given"),
    ]


@by_name
@pytest.mark.parametrize(
    "method, args, kwargs, text",
    [("from_yaml_str",) + c for c in binding_cases("from_yaml_str", "s")]
    + [("from_yaml_file",) + c for c in binding_cases("from_yaml_file", "path")],
)
def test_argument_binding_texts(cls, method, args, kwargs, text):
    with pytest.raises(TypeError) as info:
        getattr(cls, method)(*args, **kwargs)
    assert str(info.value) == text.format(cls=cls.__name__)


@by_name
@pytest.mark.parametrize(
    "method, value, text",
    [
        ("from_yaml_str", 5, "'int' object is not an instance of 'str'"),
        ("from_yaml_str", None, "'None' is not an instance of 'str'"),
        ("from_yaml_str", b"a: 1", "'bytes' object is not an instance of 'str'"),
        ("from_yaml_file", b"/tmp/x", "'bytes' object is not an instance of 'str'"),
        ("from_yaml_file", pathlib.Path("/tmp/x"), "'PosixPath' object is not an instance of 'str'"),
        ("from_yaml_file", None, "'None' is not an instance of 'str'"),
    ],
)
def test_argument_type_mismatch(cls, method, value, text):
    with pytest.raises(TypeError) as info:
        getattr(cls, method)(value)
    assert str(info.value) == text


@by_name
def test_surrogates_in_arguments(cls):
    with pytest.raises(UnicodeEncodeError):
        cls.from_yaml_str("a: \udc80")
    with pytest.raises(UnicodeEncodeError):
        cls.from_yaml_file("/tmp/\udc80")


@pytest.fixture
def files(tmp_path):
    bad = tmp_path / "latin1.yml"
    bad.write_bytes(b"categories:\n- name: caf\xe9\n")
    surrogate = tmp_path / "surrogate.yml"
    surrogate.write_bytes(b"categories: []\n# \xed\xa0\x80\n")
    unreadable = tmp_path / "unreadable.yml"
    unreadable.write_text("categories: []\n")
    unreadable.chmod(0)
    return tmp_path


def file_error(cls, path):
    with pytest.raises(OSError) as info:
        cls.from_yaml_file(path)
    assert type(info.value) is OSError
    assert info.value.errno is None
    assert len(info.value.args) == 1
    return str(info.value)


@by_name
def test_file_errors(cls, files):
    assert file_error(cls, str(files / "missing.yml")) == "No such file or directory (os error 2)"
    assert file_error(cls, str(files)) == "Is a directory (os error 21)"
    assert file_error(cls, str(files / "a\0b")) == "file name contained an unexpected NUL byte"
    assert file_error(cls, str(files / "latin1.yml")) == "stream did not contain valid UTF-8"
    # An encoded surrogate is not UTF-8 either.
    assert file_error(cls, str(files / "surrogate.yml")) == "stream did not contain valid UTF-8"
    if os.geteuid() != 0:
        assert file_error(cls, str(files / "unreadable.yml")) == "Permission denied (os error 13)"


@by_name
def test_relative_paths_resolve_against_the_current_directory(cls, files, monkeypatch):
    monkeypatch.chdir(files)
    assert file_error(cls, "missing.yml") == "No such file or directory (os error 2)"
    assert file_error(cls, "latin1.yml") == "stream did not contain valid UTF-8"


@by_name
@pytest.mark.parametrize("text", ["a: [", "- a\n- b\n", "key: value\n", "--- 1\n--- 2\n"])
def test_unreadable_documents_raise_value_error(cls, text):
    with pytest.raises(ValueError):
        cls.from_yaml_str(text)
    with pytest.raises(ValueError):
        cls.from_yaml_str(s=text)


@by_name
def test_uninitialised_instance_fails_cleanly(cls):
    doc = uninitialised(cls)
    for operation in [
        repr,
        len,
        iter,
        lambda d: d["categories"],
        lambda d: "categories" in d,
        lambda d: d.keys(),
        lambda d: d.items(),
        lambda d: d.to_dict(),
        lambda d: d.to_json(),
        lambda d: d.__dir__(),
    ]:
        with pytest.raises(TypeError, match="uninitialised"):
            operation(doc)
    with pytest.raises(AttributeError):
        doc.categories
    with pytest.raises(AttributeError):
        doc.extra = 1
    del doc


# --- interrupts, large files and memory failures -------------------------------------
# Each case runs in a fresh interpreter under a timeout: a reader that does
# not run the signal handlers would block for ever.

INTERRUPTED = """
import os, signal, sys
from zavlek.rir import LicenseClassifications

class Alarm(Exception):
    pass

fifo = sys.argv[1]
case = sys.argv[2]
writer = None

def handler(signum, frame):
    if case == "retry":
        # The handler returns: the reader goes on and loads what comes.
        os.write(writer, b"categories: [{name: late}]\\n")
        os.close(writer)
        return
    raise Alarm()

signal.signal(signal.SIGALRM, handler)
if case in ("read", "retry"):
    # A writer that holds the FIFO open, so that opening it for reading
    # returns and the read blocks.
    writer = os.open(fifo, os.O_RDWR)
signal.setitimer(signal.ITIMER_REAL, 0.3)
try:
    doc = LicenseClassifications.from_yaml_file(fifo)
    print("loaded", doc.categories[0].name)
except Alarm:
    print("interrupted")
"""


@pytest.mark.parametrize(
    "case, output",
    [("open", "interrupted"), ("read", "interrupted"), ("retry", "loaded late")],
)
def test_a_blocked_file_read_runs_the_signal_handlers(tmp_path, case, output):
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    result = run_python(INTERRUPTED, fifo, case, timeout=30)
    assert result.stdout.strip() == output, result.stderr


# A load that waits on a FIFO, in its open (no writer yet) or its read (a
# writer holds the FIFO open), never stops the process's other threads:
# the one that writes the FIFO, the main thread going on with its work, or
# the main thread running the handler of Ctrl-C.
WAITING = """
import os, sys, threading, time
from zavlek.rir import LicenseClassifications

fifo, case, wait = sys.argv[1:]
# Held open for writing from the start, so that opening for reading returns
# and the read waits.
writer = os.open(fifo, os.O_RDWR) if wait == "read" else None

def load():
    return LicenseClassifications.from_yaml_file(fifo).categories[0].name

def write():
    fd = writer if writer is not None else os.open(fifo, os.O_WRONLY)
    os.write(fd, b"categories: [{name: late}]\\n")
    os.close(fd)

if case == "main thread loads":
    def write_soon():
        time.sleep(0.3)
        write()
    threading.Thread(target=write_soon).start()
    print("loaded", load())
elif case == "thread loads":
    names = []
    reader = threading.Thread(target=lambda: names.append(load()))
    reader.start()
    turns = 0
    end = time.monotonic() + 0.3
    while time.monotonic() < end:
        turns += 1
    assert reader.is_alive() and turns > 1000, turns
    write()
    reader.join()
    print("loaded", names[0])
else:
    reader = threading.Thread(target=load, daemon=True)
    reader.start()
    time.sleep(0.3)
    print("waiting", flush=True)
    try:
        reader.join()
    except KeyboardInterrupt:
        print("interrupted")
"""


@pytest.mark.parametrize("wait", ["open", "read"])
@pytest.mark.parametrize(
    "case, output",
    [("main thread loads", "loaded late"), ("thread loads", "loaded late"), ("ctrl-c", "waiting\ninterrupted")],
)
def test_a_load_waiting_on_a_fifo_stops_no_other_thread(tmp_path, case, wait, output):
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    child = start_python(WAITING, fifo, case, wait)
    # A child that hangs is killed, which ends its output.
    deadline = threading.Timer(30, child.kill)
    deadline.start()
    try:
        if case == "ctrl-c":
            line = child.stdout.readline()
            assert line == "waiting\n", child.stderr.read()
            child.send_signal(signal.SIGINT)
            out, err = child.communicate()
            out = line + out
        else:
            out, err = child.communicate()
    finally:
        deadline.cancel()
        child.kill()
        child.wait()
    assert out.strip() == output, err


PEAK = """
import sys
from zavlek.rir import LicenseClassifications

def peak():
    # The high-water mark of this process image (ru_maxrss may carry the
    # parent's over exec).
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024

before = peak()
try:
    LicenseClassifications.from_yaml_file(sys.argv[1])
except OSError as error:
    assert str(error) == "stream did not contain valid UTF-8", error
print(peak() - before)
"""


def test_reading_a_file_takes_its_size_once(tmp_path):
    # A file that fails the UTF-8 check after it is read: the peak is the
    # buffer alone, which must not be a multiple of the file.
    size = 96 << 20
    path = tmp_path / "large.yml"
    with open(path, "wb") as f:
        f.write(b"# " + b"x" * (size - 4) + b"\xff\n")
    result = run_python(PEAK, path)
    assert result.returncode == 0, result.stderr
    assert int(result.stdout) < size * 1.2


# A file read under an address-space cap of 1 GiB: a reader that takes in
# an endless source whole runs out of memory instead of blocking a machine.
CAPPED_READ = ADDRESS_SPACE + """
import sys
from zavlek.rir import LicenseClassifications

if not sanitized():
    cap_address_space(1 << 30)
try:
    print("loaded", LicenseClassifications.from_yaml_file(sys.argv[1]).categories[0].name)
except Exception as error:
    print(repr(error))
"""

NOT_UTF8 = "OSError('stream did not contain valid UTF-8')"


def capped_read(path, writes=(), pause=0.0):
    """The outcome of reading `path` in a child process. With `writes`,
    `path` is a FIFO written one chunk at a time: with a pause, the chunks
    come that far apart and the file ends after the last one; without, the
    file never ends (its writer stays until the child is done)."""
    writer = os.open(path, os.O_RDWR) if writes else None
    child = start_python(CAPPED_READ, path)
    try:
        for i, chunk in enumerate(writes):
            if i:
                time.sleep(pause)
            os.write(writer, chunk)
        if writes and pause:
            # The last chunk comes with the end of the file.
            time.sleep(pause)
            os.close(writer)
            writer = None
        out, err = child.communicate(timeout=30)
    finally:
        child.kill()
        child.wait()
        if writer is not None:
            os.close(writer)
    assert child.returncode == 0, err
    return out.strip()


def test_what_is_not_text_fails_after_its_first_block(tmp_path):
    # Endless input: random bytes, and a FIFO whose writer stays.
    assert capped_read("/dev/urandom") == NOT_UTF8
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    assert capped_read(fifo, [b"categories: []\n# \xff\xfe\n"]) == NOT_UTF8


@pytest.mark.parametrize(
    "chunks, outcome",
    [
        # Characters split where one read ends and the next begins.
        ([b"categories: [{name: caf\xc3", b"\xa9}]\n"], "loaded caf\xe9"),
        ([b"categories: [{name: \xf0", b"\x9f\x98", b"\x80}]\n"], "loaded \U0001f600"),
        ([b"categories: [{name: \xe2\x82", b"\xac}]\n"], "loaded \u20ac"),
        # A split character whose rest is not its rest.
        ([b"categories: [{name: caf\xc3", b"e}]\n"], NOT_UTF8),
        ([b"categories: [{name: \xf0\x9f", b"\x98}]\n"], NOT_UTF8),
        # A character cut short by the end of the file.
        ([b"categories: [{name: a}]\n# caf\xc3"], NOT_UTF8),
        ([b"categories: [{name: a}]\n# \xf0\x9f\x98"], NOT_UTF8),
    ],
)
def test_text_checked_as_it_arrives(tmp_path, chunks, outcome):
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    assert capped_read(fifo, chunks, pause=0.2) == outcome
    # The same bytes from a regular file.
    path = tmp_path / "whole.yml"
    path.write_bytes(b"".join(chunks))
    assert capped_read(path) == outcome


MEMORY_CAP = ADDRESS_SPACE + """
import os, sys
from zavlek.rir import LicenseClassifications

if sanitized():
    print("sanitizer")
    sys.exit()
path = sys.argv[1]
limits = cap_address_space(os.path.getsize(path) + (16 << 20))
try:
    LicenseClassifications.from_yaml_file(path)
    print("loaded")
except Exception as error:
    print(repr(error))
resource.setrlimit(resource.RLIMIT_AS, limits)
print(LicenseClassifications.from_yaml_str("categories: [{name: after}]").categories[0].name)
"""


def test_libyaml_out_of_memory_raises_memory_error(tmp_path):
    # libyaml doubles a scalar's buffer as it grows: under an address-space
    # cap that leaves room for the text, and not for that buffer, it is
    # libyaml that fails to allocate.
    path = tmp_path / "long-scalar.yml"
    path.write_bytes(b"categories: [{name: " + b"x" * (40 << 20) + b"}]\n")
    result = run_python(MEMORY_CAP, path)
    if result.stdout.strip() == "sanitizer":
        pytest.skip("AddressSanitizer maps its address space up front: a cap does not bind allocations")
    assert result.stdout.split("\n")[:2] == ["MemoryError()", "after"], result.stdout + result.stderr


# --- JSON text under an address-space limit ----------------------------------------------------------
# Services often run under one (ulimit -v, prlimit --as). The limit is set in
# the child once its document is loaded, some headroom past what it holds.

UNDER_LIMIT = ADDRESS_SPACE + """
import sys
from zavlek.rir import RirResult

REPOSITORY = "repository:\\n  vcs: {revision: r}\\n  vcs_processed: {revision: r}\\n  config:\\n"
path, key, size, headroom = sys.argv[1], sys.argv[2], int(sys.argv[3]) << 20, int(sys.argv[4]) << 20
# Written a MiB at a time: a large text made here would be freed memory
# that the allocator reuses under the cap, room that the cap does not count.
with open(path, "w") as f:
    f.write(REPOSITORY + key + ": ")
    for _ in range(size >> 20):
        f.write("x" * (1 << 20))
    f.write("\\n")
doc = RirResult.from_yaml_file(path)
cap_address_space(headroom)
try:
    text = doc.to_json()
    print(len(text), text.endswith("}"))
    if key == "skipped":
        print(RirResult.to_json(doc) == text, doc.to_dict()["labels"])
except MemoryError:
    print("MemoryError")
# Whatever happened, the module goes on.
print(len(RirResult.from_yaml_str(REPOSITORY).to_json()))
"""


@pytest.mark.skipif(
    "libasan" in os.environ.get("LD_PRELOAD", ""), reason="AddressSanitizer's shadow memory takes the address space"
)
@pytest.mark.parametrize(
    "key, size, headroom, output",
    [
        # A large value that the records skip: the text is small.
        ("skipped", 24, 48, ["592", "True", "True", "{}"]),
        # A large label: the text grows well past where it starts.
        ("labels:\n  large", 12, 64, [str((12 << 20) + 611), "True"]),
        # A text that does not fit.
        ("labels:\n  large", 24, 16, ["MemoryError"]),
    ],
    ids=["skipped value", "large text", "text too large"],
)
def test_to_json_under_an_address_space_limit_needs_only_its_text(tmp_path, key, size, headroom, output):
    result = run_python(UNDER_LIMIT, tmp_path / "doc.yml", key, size, headroom)
    assert result.stdout.split() == output + ["592"], result.stderr
