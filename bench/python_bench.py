"""The Python goals of the module, measured under pypy3 side by side with
pypy3's own json.loads of the same document's JSON text.

    PYTHONPATH=build/python pypy3 bench/python_bench.py [--sizes 10,100,500] [--runs 5]
        [--kinds license-classifications,repository-configuration] [--generator build/bench/zavlek_generate_document]

For every document kind and size (megabytes of YAML, made by the C++
generator), one fresh interpreter loads the file and measures, each figure the
median of several runs:
- to_dict on a freshly loaded document (its root not built) against
  json.loads, and the memory of its result against json.loads's tree;
- the first attribute access (the root build) against json.loads, and the
  memory of the root Object tree then, against json.loads's tree;
- reading the whole Object tree (every field of every record) the same way,
  up to --whole-up-to megabytes (100 by default: it is slow);
- to_dict repeated on one document;
- browsing RIR results (--browse, run by goals.py): loading and reading
  every field of every Object, a field of an Object already made, the
  memory of the walked tree, records kept from a dropped document, and a
  loop that loads and reads deep, against json.loads and the same walk;
- to_json, a fresh to_dict and from_yaml_str in a process that keeps a
  large heap of live objects of its own, and in one that keeps none
  (--live-heap, run by goals.py);
- the time per megabyte of YAML of loading, to_dict and the root build at
  the smallest and the largest size (the cost stays linear when their ratio
  is near 1; entries are not always in proportion to the text: an RIR
  result's dependency trees grow faster than its package count).
Memory is what the C library's allocator holds after full collections
(PyPy's heap and everything made through the C API both live there), but
for the browsing trees, which the interpreter alone makes: their live
objects in PyPy's heap. It is read to within a few percent (a memory goal
is marked met within 5%), and only the sizes of 10 MB and more say much.
"""
import argparse
import gc
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

KINDS = {
    "license-classifications": "LicenseClassifications",
    "repository-configuration": "RepositoryConfiguration",
    "rir-result": "RirResult",
}

# A small document of each kind.
TINY = {
    "license-classifications": "{}",
    "repository-configuration": "{}",
    "rir-result": "repository: {vcs: {revision: ''}, vcs_processed: {revision: ''}, config: }",
}

# (label, goal, how the goal reads)
GOALS = [
    ("to_dict_fresh", 3.0, "to_dict (fresh) / json.loads time"),
    ("to_dict_memory", 1.0, "to_dict result / json.loads tree memory"),
    ("root_build", 2.0, "root build / json.loads time"),
    ("root_memory", 2.0, "root Object tree / json.loads tree memory"),
    ("whole_read", None, "whole Object tree read / json.loads and the same read time"),
    ("whole_memory", None, "whole Object tree / json.loads tree memory"),
    ("to_dict_again", None, "to_dict repeated / json.loads time"),
]
LINEAR = [("load", "from_yaml_file"), ("to_dict", "to_dict (fresh)"), ("root", "root build"), ("loads", "json.loads")]


_mallinfo = None


def allocated():
    """Bytes the C library's allocator holds once collections free nothing
    more (PyPy frees a dropped tree of objects made through the C API one
    level per major collection)."""
    global _mallinfo
    if _mallinfo is None:
        import cffi

        ffi = cffi.FFI()
        ffi.cdef(
            "struct mallinfo2 { size_t arena, ordblks, smblks, hblks, hblkhd, usmblks, fsmblks, uordblks,"
            " fordblks, keepcost; }; struct mallinfo2 mallinfo2(void);"
        )
        _mallinfo = ffi.dlopen(None).mallinfo2
    held, steady = None, 0
    for _ in range(100):
        gc.collect()
        info = _mallinfo()
        now = info.uordblks + info.hblkhd
        steady = steady + 1 if held is not None and abs(now - held) < 65536 else 0
        held = now
        if steady == 3:
            break
    return held


def median_time(runs, prepare, step):
    times = []
    for _ in range(runs):
        state = prepare()
        gc.collect()
        start = time.perf_counter()
        step(state)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def walk(value, Object):
    # Reads every field of every record, as a program that browses all.
    stack = [value]
    while stack:
        v = stack.pop()
        if isinstance(v, Object):
            stack.extend(v.values())
        elif type(v) is list:
            stack.extend(v)
        elif type(v) is dict:
            stack.extend(v.values())


def measure(kind, path, runs, whole):
    import zavlek.rir

    cls = getattr(zavlek.rir, KINDS[kind])
    Object = zavlek.rir.Object
    load = lambda: cls.from_yaml_file(path)  # noqa: E731
    text = load().to_json()
    r = {}
    # Memory first, in a heap that has freed nothing yet (PyPy reuses what it
    # freed without handing it back), each tree kept while the next is made.
    # Warmed up on a tiny document first: what the first calls make once
    # (code, caches) is no part of a tree. A large tree freed here would
    # leave memory that the next tree reuses unseen.
    json.loads("[1]")
    cls.from_yaml_str(TINY[kind]).to_dict()
    doc = load()
    kept = []
    base = allocated()
    kept.append(json.loads(text))
    now = allocated()
    r["loads_memory"], base = now - base, now
    kept.append(doc.to_dict())
    now = allocated()
    r["to_dict_memory"], base = now - base, now
    doc.keys()
    r["root_memory"] = allocated() - base
    if whole:
        walk(dict(doc.items()), Object)
        r["whole_memory"] = allocated() - base
    del kept, doc

    r["load"] = median_time(runs, lambda: None, lambda _: load())
    r["loads"] = median_time(runs, lambda: None, lambda _: json.loads(text))
    r["to_dict"] = median_time(runs, load, lambda doc: doc.to_dict())
    r["root"] = median_time(runs, load, lambda doc: doc.keys())
    if whole:
        r["whole"] = median_time(runs, load, lambda doc: walk(dict(doc.items()), Object))
        r["loads_walk"] = median_time(runs, lambda: None, lambda _: walk(json.loads(text), Object))
    doc = load()
    doc.to_dict()
    r["to_dict_again"] = median_time(runs, lambda: doc, lambda d: d.to_dict())
    return r


# --- browsing ----------------------------------------------------------------------------
# What a script that browses a document pays: loading it and reading every
# field of every Object against pypy3's json.loads of its JSON text and the
# same walk over the dicts; a field of an Object already made against a
# key of a dict; the memory of the walked tree; what a record kept from a
# dropped document holds; and a loop that loads documents and reads deep
# into each.

# The field read seven levels down in each round of the loop.
DEEP = lambda d: d.scanner.scan_results[3].summary.licenses[0].location.path  # noqa: E731


def matched_records(value, plain, name, found):
    """(Object, dict) pairs of the records named `name` in an Object tree and
    the plain tree of its JSON text, walked side by side."""
    stack = [(value, plain)]
    while stack:
        v, p = stack.pop()
        if isinstance(v, zavlek_object()):
            if v.__type__ == name:
                found.append((v, p))
            stack.extend(zip(v.values(), p.values()))
        elif type(v) is list:
            stack.extend(zip(v, p))
        elif type(v) is dict:
            stack.extend(zip(v.values(), p.values()))
    return found


def zavlek_object():
    import zavlek.rir

    return zavlek.rir.Object


def access_times(pairs, repeats):
    """Nanoseconds per read of the field `path` of the records in `pairs`: by
    key from their dicts, by key from their Objects, by name from their
    Objects; each the best of several timed passes."""
    objects = [o for o, _ in pairs]
    dicts = [d for _, d in pairs]

    def by_key(items):
        for item in items:
            item["path"]

    def by_name(items):
        for item in items:
            item.path

    passes = max(20, 2000000 // max(1, len(pairs)))
    best = {}
    for label, step, items in (("dict_key", by_key, dicts), ("object_key", by_key, objects),
                               ("object_name", by_name, objects)):
        times = []
        for _ in range(repeats):
            start = time.perf_counter()
            for _ in range(passes):
                step(items)
            times.append(time.perf_counter() - start)
        best[label] = min(times) / (passes * len(items)) * 1e9
    return best


def measure_browsing(path, runs):
    import zavlek.rir

    Object = zavlek.rir.Object
    load = lambda: zavlek.rir.RirResult.from_yaml_file(path)  # noqa: E731
    text = load().to_json()
    r = {}
    warm_up(load, text, Object)
    pairs = matched_records(dict(load().items()), json.loads(text), "TextLocation", [])
    r.update(access_times(pairs, max(5, runs)))
    r["accessed_records"] = len(pairs)
    del pairs

    def browse(_):
        walk(dict(load().items()), Object)

    r["load"] = median_time(runs, lambda: None, lambda _: load())
    r["browse"] = median_time(runs, lambda: None, browse)
    r["whole"] = median_time(runs, load, lambda doc: walk(dict(doc.items()), Object))
    r["loads_walk"] = median_time(runs, lambda: None, lambda _: walk(json.loads(text), Object))
    r["loads"] = median_time(runs, lambda: None, lambda _: json.loads(text))
    return r


def warm_up(load, text, Object):
    """Walks the document's trees until the JIT has compiled the reading (as
    many records as a document of 20 MB holds): what a first walk compiles
    is no part of a walk, and a small document alone would leave it half
    done. json.loads itself is compiled ahead of time."""
    megabytes = max(len(text) / 2.5e6, 0.1)  # about 2.5 MB of pretty JSON per MB of YAML
    for _ in range(max(1, int(20 / megabytes))):
        walk(json.loads(text), Object)
        walk(dict(load().items()), Object)


def heap_used():
    """Bytes of live objects in PyPy's own heap once collections free
    nothing more (allocated() collects): the trees of json.loads and of
    Objects are made by the interpreter alone, and the allocator's figure
    would count the room that earlier garbage left in the heap's arenas,
    which a new tree fills first, as much as it depends on when collections
    came (a tree of 65 MB read 40 MB or 51 MB after two warm-ups that
    differed only in when the collector ran)."""
    allocated()
    return heap_arenas()


def heap_arenas():
    """Bytes in PyPy's heap, live or not yet collected."""
    stats = gc.get_stats()._s
    return stats.total_arena_memory + stats.total_rawmalloced_memory


def measure_tree(path, walked):
    """The memory of json.loads's tree of the document's JSON text, or with
    `walked` of the document's Object tree once every field of every Object
    has been read; each alone in its interpreter, warmed up by a walk of
    each (what the first reading makes once, record classes and compiled
    code, is no part of a tree), counted as live objects of the heap
    (heap_used). Small documents make several trees, kept together."""
    import zavlek.rir

    Object = zavlek.rir.Object
    load = lambda: zavlek.rir.RirResult.from_yaml_file(path)  # noqa: E731
    text = load().to_json()
    walk(json.loads(text), Object)
    walk(dict(load().items()), Object)
    copies = max(1, int(40e6 / len(text)))
    docs = [load() for _ in range(copies)] if walked else None
    base = heap_used()
    if walked:
        for doc in docs:
            walk(dict(doc.items()), Object)
        trees = None
    else:
        trees = [json.loads(text) for _ in range(copies)]
    held = (heap_used() - base) / copies
    del trees, docs
    return {"memory": held}


def measure_kept(path):
    """What records kept from a dropped document hold, one not read and one
    read: the memory held once the document is gone, against the same
    reading keeping nothing (what the reading itself leaves, compiled code
    and caches, is no part of a record)."""
    import zavlek.rir

    load = lambda: zavlek.rir.RirResult.from_yaml_file(path)  # noqa: E731

    def read(keep):
        base = allocated()
        doc = load()
        loaded = allocated() - base
        unread = doc.repository.vcs_processed
        read = doc.analyzer.result.packages[0]
        plain = (unread.to_dict(), read.to_dict())
        del doc
        if keep:
            held = allocated() - base
            assert (unread.to_dict(), read.to_dict()) == plain
        else:
            del unread, read, plain
            held = allocated() - base
        return loaded, held

    read(False)
    control = read(False)[1]
    loaded, held = read(True)
    return {"loaded": loaded, "held": held, "control": control}


def resident():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def measure_deep_loop(path, rounds):
    """The resident size after each round of a loop that loads the document
    and reads one value seven levels down, without gc.collect()."""
    import zavlek.rir

    series = []
    for _ in range(rounds):
        DEEP(zavlek.rir.RirResult.from_yaml_file(path))
        series.append(resident())
    return {"series": series}


# --- a large live heap ------------------------------------------------------------------
# What the calls cost in a process that keeps a large heap of live objects
# of its own, as a long-running service does: a major collection marks all
# of them, so each one that the calls bring on costs in proportion to that
# heap, not to the document.


def keep_live_objects(size):
    """Lists of small ints and texts, made until PyPy's heap holds `size`
    bytes; and what it holds of them once collected."""
    kept = []
    first = 0
    while heap_arenas() < size:
        kept.append([[i, str(i)] for i in range(first, first + 100000)])
        first += 100000
    gc.collect()
    return kept, heap_arenas()


def measure_live_heap(path, kept_megabytes, calls):
    """The time per call of to_json on a kept document, of from_yaml_str, and
    of to_dict on fresh documents (loaded before the loop), each over a loop
    of `calls` calls, in a process that first makes and keeps
    `kept_megabytes` of live objects (none at 0)."""
    from zavlek.rir import RirResult

    with open(path, encoding="utf-8") as f:
        text = f.read()
    r = {"calls": calls, "kept": 0}
    kept = None
    if kept_megabytes:
        kept, r["kept"] = keep_live_objects(kept_megabytes * 1e6)
    doc = RirResult.from_yaml_str(text)
    json_text = doc.to_json()
    fresh = []
    # For comparison, a str of to_json's size made by the interpreter alone:
    # what PyPy's collector makes any call pay that allocates that much.
    pieces = [json_text[i:i + 65536] for i in range(0, len(json_text), 65536)]
    steps = {"to_json": lambda: doc.to_json(), "join": lambda: "".join(pieces),
             "load": lambda: RirResult.from_yaml_str(text),
             "to_dict": lambda: fresh.pop().to_dict()}
    for key, step in steps.items():
        fresh[:] = [RirResult.from_yaml_str(text) for _ in range(max(10, calls // 5))] if key == "to_dict" else []
        for _ in range(max(10, calls // 5)):
            step()
    for key, step in steps.items():
        fresh[:] = [RirResult.from_yaml_str(text) for _ in range(calls)] if key == "to_dict" else []
        # Each loop starts right after a full collection: with the live
        # heap kept, what a loop allocates stays well below what would bring
        # the next one on by itself, so that the major collections counted
        # are the ones that the calls bring on, not one that a loop happens
        # to cross.
        gc.collect()
        start = time.perf_counter()
        for _ in range(calls):
            step()
        r[key] = (time.perf_counter() - start) / calls
    del kept  # live through the loops
    return r


def live_heap_ratios(none, kept):
    """Each call's time with a live heap kept against without: `none` and
    `kept`, the figures of measure_live_heap."""
    return {key: kept[key] / none[key] for key in ("to_json", "join", "to_dict", "load") if key in kept}


def browse_ratios(r):
    """`r`: the figures of measure_browsing, with the memory of the two trees
    (measure_tree) as loads_memory and walked_memory."""
    return {
        "browse": r["browse"] / r["loads_walk"],
        "browse_without_load": r["whole"] / r["loads_walk"],
        "walked_memory": r["walked_memory"] / max(r["loads_memory"], 1),
        "object_key": r["object_key"] / r["dict_key"],
        "object_name": r["object_name"] / r["dict_key"],
    }


def ratios(r):
    loads, memory = r["loads"], max(r["loads_memory"], 1)
    return {
        "to_dict_fresh": r["to_dict"] / loads,
        "to_dict_memory": r["to_dict_memory"] / memory,
        "root_build": r["root"] / loads,
        "root_memory": r["root_memory"] / memory,
        "whole_read": r["whole"] / r["loads_walk"] if "whole" in r else None,
        "whole_memory": r["whole_memory"] / memory if "whole_memory" in r else None,
        "to_dict_again": r["to_dict_again"] / loads,
    }


def generate(generator, kind, megabytes, path):
    out = subprocess.run([generator, kind, str(megabytes), path], capture_output=True, text=True)
    if out.returncode != 0:
        return None
    entries, size = out.stdout.split()
    return int(entries), int(size)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--sizes", default="10,100,500", help="megabytes of YAML, comma-separated")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--generator", default=os.path.join(here, "..", "build", "bench", "zavlek_generate_document"))
    parser.add_argument("--whole-up-to", type=float, default=100,
                        help="read the whole Object tree only up to this many megabytes")
    parser.add_argument("--measure", nargs=4, metavar=("KIND", "PATH", "RUNS", "WHOLE"), help=argparse.SUPPRESS)
    parser.add_argument("--browse", nargs=3, metavar=("WHAT", "PATH", "N"), help=argparse.SUPPRESS)
    parser.add_argument("--live-heap", nargs=3, metavar=("PATH", "KEPT_MEGABYTES", "CALLS"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.measure:
        kind, path, runs, whole = args.measure
        print(json.dumps(measure(kind, path, int(runs), whole == "1")))
        return
    if args.browse:
        what, path, n = args.browse
        measures = {"times": measure_browsing, "tree": lambda p, n: measure_tree(p, n == 1),
                    "kept": lambda p, _: measure_kept(p), "loop": measure_deep_loop}
        print(json.dumps(measures[what](path, int(n))))
        return
    if args.live_heap:
        path, kept, calls = args.live_heap
        print(json.dumps(measure_live_heap(path, int(kept), int(calls))))
        return

    sizes = [float(s) for s in args.sizes.split(",")]
    results = {}  # kind -> [(megabytes, entries, bytes, figures)]
    with tempfile.TemporaryDirectory() as directory:
        for kind in args.kinds.split(","):
            for megabytes in sizes:
                path = os.path.join(directory, "%s.yml" % kind)
                made = generate(args.generator, kind, megabytes, path)
                if made is None:
                    print("%s: skipped (the generator does not make it)" % kind, file=sys.stderr)
                    break
                entries, size = made
                print("measuring %s, %.0f MB, %d entries ..." % (kind, size / 1e6, entries), file=sys.stderr)
                out = subprocess.run(
                    [sys.executable, os.path.abspath(__file__), "--measure", kind, path, str(args.runs),
                     "1" if megabytes <= args.whole_up_to else "0"],
                    capture_output=True,
                    text=True,
                )
                os.remove(path)
                if out.returncode != 0:
                    print(out.stderr, file=sys.stderr)
                    sys.exit(1)
                results.setdefault(kind, []).append((megabytes, entries, size, json.loads(out.stdout)))

    print("Python goals under pypy3, against pypy3's json.loads of the same document's JSON text")
    print("(medians of %d runs; memory held after a full collection)" % args.runs)
    print()
    header = ["document", "YAML", "entries", "json.loads"] + ["%s%s" % (label, "" if goal is None else " (goal <= %gx)" % goal) for _, goal, label in GOALS]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for kind, rows in results.items():
        for megabytes, entries, size, r in rows:
            q = ratios(r)
            cells = [KINDS[kind], "%.0f MB" % (size / 1e6), str(entries),
                     "%.0f ms, %.0f MB" % (r["loads"] * 1e3, r["loads_memory"] / 1e6)]
            for key, goal, _ in GOALS:
                if q[key] is None:
                    cells.append("-")
                    continue
                # Memory is read to within a few percent.
                slack = 1.05 if key.endswith("memory") else 1.0
                mark = "" if goal is None else (" ok" if q[key] <= goal * slack else " MISSED")
                cells.append("%.2fx%s" % (q[key], mark))
            print("| " + " | ".join(cells) + " |")
    print()
    print("Cost per megabyte of YAML, smallest against largest size (goal: within 1.2x; json.loads for")
    print("comparison: how far the machine itself strays)")
    print()
    print("| document | step | smallest | largest | ratio |")
    print("|---|---|---|---|---|")
    for kind, rows in results.items():
        if len(rows) < 2:
            continue
        small, large = rows[0], rows[-1]
        for key, label in LINEAR:
            a = small[3][key] / small[2] * 1e9
            b = large[3][key] / large[2] * 1e9
            mark = "" if key == "loads" else (" ok" if b / a <= 1.2 else " MISSED")
            print("| %s | %s | %.1f ms/MB (%.0f MB) | %.1f ms/MB (%.0f MB) | %.2fx%s |"
                  % (KINDS[kind], label, a, small[2] / 1e6, b, large[2] / 1e6, b / a, mark))

if __name__ == "__main__":
    main()
