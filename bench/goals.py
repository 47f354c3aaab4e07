"""Every speed and memory goal of loading, converting and exporting RIR
results, measured on generated results of several sizes and printed as one
table (`make bench` runs this).

    PYTHONPATH=build/python pypy3 bench/goals.py [--sizes 10,100,500] [--runs 5]
        [--browse-sizes 1,20,100] [--pyyaml-up-to 100] [--pyyaml-runs 5] [--loop 100]
        [--no-python-bench] [--table-only]

For each size (megabytes of YAML, made by build/bench/zavlek_generate_rir and
kept in bench/data), each figure is a ratio taken side by side in one run,
and the median of several runs:
- from_yaml_file (pypy3, reading the file included) against bare libyaml
  parsing of the same file (a loop over yaml_parser_parse and
  yaml_event_delete, by build/bench/zavlek_bench), in turns; the same for
  the C++ reading alone;
- the peak resident memory of from_yaml_file in a fresh interpreter against
  the file's size, the text, the event list and the records included; what
  stays once the document is dropped; the resident size over --loop loads
  of each file up to 100 MB, and over as many to_json calls on one kept
  document;
- to_json's speed in megabytes of JSON text per second (and the C++
  writer's alone);
- from_yaml_file then to_dict against PyYAML's libyaml-backed safe loader
  (yaml.CSafeLoader, Debian's python3-yaml) under CPython (/usr/bin/python3)
  on the same file, both warm, one run of each in turn, up to --pyyaml-up-to
  megabytes (PyYAML's tree of a large result takes some 25 times the file's
  size in memory);
- the Python goals of bench/python_bench.py (to_dict and the root build
  against pypy3's json.loads, and the memory of their trees), run in a fresh
  interpreter per size;
- the cost per megabyte at the largest size against the smallest;
- at the --browse-sizes, browsing (bench/python_bench.py --browse, each
  measure in a fresh interpreter): loading and reading every field of every
  Object against pypy3's json.loads of the document's JSON text and the
  same walk over its dicts, and the same without the load; the memory of
  the walked tree against json.loads's tree; a field of an Object already
  made, by key and by name, against a key of a dict; the memory that two
  records (one read, one not) kept from a dropped document hold, against
  what the document held; and the resident size over a loop that loads the
  file and reads one value seven levels down, without gc.collect();
- at 1 MB, to_json on a kept document, a fresh to_dict and from_yaml_str,
  each over a loop of calls, in an interpreter that keeps 1.5 GB of live
  objects against one that keeps none (bench/python_bench.py --live-heap).
"""
import argparse
import gc
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PYTHON3 = "/usr/bin/python3"

# (key, goal, how the goal reads, whether lower is better)
GOALS = {
    "load": (1.5, "from_yaml_file / bare libyaml parse, time"),
    "cpp_load": (1.5, "  the C++ reading alone / bare libyaml"),
    "peak": (3.0, "peak resident memory of from_yaml_file / file size"),
    "left": (0.05, "memory left once the document is dropped / memory its load took"),
    "loop": (1.1, "loop loading the file 100 times: resident size, last quarter / first quarter"),
    "json_loop": (1.1, "loop of 100 to_json calls on one kept document: resident size, last quarter / first quarter"),
    "to_json": (300.0, "to_json, MB of JSON text per second (at least)"),
    "cpp_write": (300.0, "  the C++ JSON writer alone, MB/s (at least)"),
    "to_dict_fresh": (3.0, "to_dict on a fresh document / pypy3 json.loads, time"),
    "to_dict_memory": (1.0, "to_dict result / json.loads tree, memory"),
    "root_build": (2.0, "root build (first access) / json.loads, time"),
    "root_memory": (2.0, "root Object tree / json.loads tree, memory"),
    "pyyaml": (25.0, "PyYAML CSafeLoader (CPython) / from_yaml_file + to_dict (at least)"),
    "browse": (2.0, "from_yaml_file + reading every field of every Object / json.loads + the same walk over dicts"),
    "browse_without_load": (None, "  the same without from_yaml_file (root build and walk)"),
    "walked_memory": (1.5, "the walked Object tree / json.loads tree, memory"),
    "object_key": (2.0, "a field of an Object already made, obj[key] / a dict's d[key], time"),
    "object_name": (2.0, "  by name, obj.name / d[key]"),
    "kept": (0.05, "memory two records (one read, one not) kept from a dropped document hold / the document's"),
    "deep_loop": (1.1, "loop loading the file and reading 7 levels deep: resident size, last quarter / first quarter"),
    "live_to_json": (1.5, "with 1.5 GB of live Python objects kept: to_json on a kept document / the same without, time"),
    "live_join": (None, "  a str of the same size made by \"\".join, for comparison"),
    "live_to_dict": (1.5, "  to_dict on a fresh document"),
    "live_load": (1.5, "  from_yaml_str"),
}
# The browsing rows, measured at the --browse-sizes.
BROWSING = ("browse", "browse_without_load", "walked_memory", "object_key", "object_name", "kept", "deep_loop")
AT_LEAST = {"to_json", "cpp_write", "pyyaml"}
# The live heap rows: measured at one size, with this many megabytes of live
# objects kept, over loops of this many calls (enough to count the major
# collections that the calls bring on).
LIVE_HEAP_SIZE = 1
LIVE_HEAP_KEPT = 1500
LIVE_HEAP_CALLS = 150
# Cost per megabyte at the largest size against the smallest.
LINEAR_GOAL = 1.2
LINEAR = [
    ("load", "from_yaml_file"),
    ("to_json", "to_json"),
    ("to_dict", "to_dict (fresh)"),
    ("loads", "  pypy3's own json.loads (for comparison)"),
    ("root", "root build"),
]


def status_bytes(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field):
                return int(line.split()[1]) * 1024
    return 0


def reset_peak():
    try:
        with open("/proc/self/clear_refs", "w") as f:
            f.write("5")
        return True
    except OSError:
        return False


def tool(name):
    return os.path.join(ROOT, "build", "bench", name)


def bare_libyaml(path):
    out = subprocess.run([tool("zavlek_bench"), "libyaml", path, "1"], check=True, capture_output=True, text=True)
    return float(out.stdout.strip())


# --- children: each runs in an interpreter of its own -----------------------------


def child_times(path, runs):
    """from_yaml_file against bare libyaml in turns; to_json."""
    from zavlek.rir import RirResult

    # What the first calls make once (record classes, code) is no part of a
    # load.
    RirResult.from_yaml_file(os.path.join(ROOT, "examples", "rir-result.yml")).to_dict()
    loads, bares, ratios = [], [], []
    for _ in range(runs):
        bare = bare_libyaml(path)
        gc.collect()
        start = time.perf_counter()
        doc = RirResult.from_yaml_file(path)
        loads.append(time.perf_counter() - start)
        del doc
        bares.append(bare)
        ratios.append(loads[-1] / bare)
    doc = RirResult.from_yaml_file(path)
    writes, size = [], 0
    for _ in range(runs):
        text = None
        gc.collect()
        start = time.perf_counter()
        text = doc.to_json()
        writes.append(time.perf_counter() - start)
        size = len(text.encode("utf-8"))
    del doc, text
    med = statistics.median
    return {"load": med(loads), "bare": med(bares), "ratio": med(ratios), "to_json": med(writes),
            "json_size": size}


def child_end_to_end(path):
    """from_yaml_file then to_dict, once for each line read, each time
    printed; warmed up by one run first."""
    from zavlek.rir import RirResult

    RirResult.from_yaml_file(path).to_dict()
    for _ in sys.stdin:
        gc.collect()
        start = time.perf_counter()
        RirResult.from_yaml_file(path).to_dict()
        print("%.6f" % (time.perf_counter() - start), flush=True)


def child_memory(path, rounds):
    """Peak resident memory of from_yaml_file, what stays after the document
    is dropped, and the resident size over a loop of loads."""
    from zavlek.rir import RirResult

    # Warmed up on a small text: what the first call makes once (code, the
    # collector's nursery) is no part of a document.
    RirResult.from_yaml_file(os.path.join(ROOT, "examples", "rir-result.yml")).to_json()
    gc.collect()
    before = status_bytes("VmRSS:")
    known = reset_peak()
    doc = RirResult.from_yaml_file(path)
    peak = status_bytes("VmHWM:")
    del doc
    gc.collect()
    gc.collect()
    left = status_bytes("VmRSS:")
    series = []
    for i in range(rounds):
        RirResult.from_yaml_file(path)
        series.append(status_bytes("VmRSS:"))
    return {"known": known, "before": before, "peak": peak, "left": left, "series": series, "rounds": rounds}


def child_json_loop(path, rounds):
    """The resident size over a loop of to_json calls on one kept document,
    each text dropped, without gc.collect()."""
    from zavlek.rir import RirResult

    RirResult.from_yaml_file(os.path.join(ROOT, "examples", "rir-result.yml")).to_json()
    doc = RirResult.from_yaml_file(path)
    series = []
    for _ in range(rounds):
        doc.to_json()
        series.append(status_bytes("VmRSS:"))
    return {"series": series}


# PyYAML's side: one load for each line read, each time printed.
PYYAML_CHILD = """
import sys, time, yaml
path = sys.argv[1]
assert yaml.__with_libyaml__
for _ in sys.stdin:
    start = time.perf_counter()
    with open(path, encoding="utf-8") as f:
        tree = yaml.load(f, Loader=yaml.CSafeLoader)
    took = time.perf_counter() - start
    del tree
    print("%.6f" % took, flush=True)
"""


def end_to_end_in_turns(path, runs):
    """PyYAML's safe loader under CPython and from_yaml_file then to_dict
    under pypy3, each in an interpreter of its own that stays (so both run
    warm, as in a loop over many files), one run of each in turn, so that a
    shared machine's load weighs on both alike. [(PyYAML's time, ours)], or None
    where either side cannot run."""
    if not os.path.exists(PYTHON3):
        return None
    sides = [subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
             for command in ([PYTHON3, "-c", PYYAML_CHILD, path],
                             [sys.executable, os.path.abspath(__file__), "--child", "end", path, "0"])]
    turns = []
    try:
        for turn in range(runs):
            # Each side goes first in every other turn: a run right after the
            # other side's (PyYAML's leaves gigabytes to be given back) is
            # slower than one on a settled machine.
            times = [0.0, 0.0]
            for i in (0, 1) if turn % 2 == 0 else (1, 0):
                # A run right after another leaves work to the system (memory
                # given back) that would slow the next one: let it settle.
                time.sleep(1)
                sides[i].stdin.write("run\n")
                sides[i].stdin.flush()
                line = sides[i].stdout.readline()
                if not line:
                    return None
                times[i] = float(line)
            turns.append(tuple(times))
    finally:
        for side in sides:
            side.stdin.close()
            side.wait()
    return turns


def run_child(args):
    """A measuring child's figures, or None (with its error shown) when it
    failed: the other figures still make the table."""
    out = subprocess.run([sys.executable, os.path.abspath(__file__)] + args, capture_output=True, text=True)
    if out.returncode != 0:
        print(out.stderr, file=sys.stderr)
        return None
    return json.loads(out.stdout)


def python_bench_figures(path, runs):
    """The Python goals of bench/python_bench.py for one file, or None where
    that benchmark offers no such measure."""
    sys.path.insert(0, HERE)
    try:
        import python_bench
    except ImportError:
        return None
    if not hasattr(python_bench, "ratios"):
        return None
    out = subprocess.run([sys.executable, os.path.join(HERE, "python_bench.py"), "--measure", "rir-result", path,
                          str(runs), "0"], capture_output=True, text=True)
    if out.returncode != 0:
        print(out.stderr, file=sys.stderr)
        return None
    r = json.loads(out.stdout)
    return r, python_bench.ratios(r)


# --- the table -----------------------------------------------------------------------


# Memory after collections is read to within a few percent (as
# bench/python_bench.py does): those goals count as met within 5%.
SLACK = {"to_dict_memory": 1.05, "root_memory": 1.05, "walked_memory": 1.05}


def browsing_figures(path, runs, megabytes):
    """The browsing measures of bench/python_bench.py for one file, each in an
    interpreter of its own: {'times', 'loads_tree', 'walked_tree', 'kept',
    'loop'}, a measure that failed left out."""

    def child(what, n):
        out = subprocess.run([sys.executable, os.path.join(HERE, "python_bench.py"), "--browse", what, path, str(n)],
                             capture_output=True, text=True)
        if out.returncode != 0:
            print(out.stderr, file=sys.stderr)
            return None
        return json.loads(out.stdout)

    # The loop's rounds: enough for its quarters to say something, few
    # enough at the largest size.
    rounds = 100 if megabytes <= 1 else 40 if megabytes <= 20 else 16
    figures = {"times": child("times", runs), "loads_tree": child("tree", 0), "walked_tree": child("tree", 1),
               "kept": child("kept", 0), "loop": child("loop", rounds)}
    return {key: value for key, value in figures.items() if value is not None}


def live_heap_figures(path):
    """to_json, from_yaml_str and from_yaml_str then to_dict over loops of
    calls (bench/python_bench.py --live-heap), in an interpreter that keeps
    no live heap and in one that keeps LIVE_HEAP_KEPT megabytes: {'none',
    'kept'}, or None when either failed."""
    figures = {}
    for key, kept in (("none", 0), ("kept", LIVE_HEAP_KEPT)):
        out = subprocess.run([sys.executable, os.path.join(HERE, "python_bench.py"), "--live-heap", path, str(kept),
                              str(LIVE_HEAP_CALLS)], capture_output=True, text=True)
        if out.returncode != 0:
            print(out.stderr, file=sys.stderr)
            return None
        figures[key] = json.loads(out.stdout)
    return figures


def loop_growth(series):
    """The resident size over the last quarter of a loop's rounds against
    the first quarter, medians: a collection due at some round lifts one
    figure, a leak lifts them all."""
    if len(series) < 8:
        return None
    quarter = len(series) // 4
    return statistics.median(series[-quarter:]) / statistics.median(series[:quarter])


def verdict(key, values):
    known = [v for v in values if v is not None]
    if not known:
        return "not measured"
    if GOALS[key][0] is None:
        return "no goal"
    goal = GOALS[key][0] * SLACK.get(key, 1.0)
    if key in AT_LEAST:
        ok = all(v >= goal for v in known)
    else:
        ok = all(v <= goal for v in known)
    return "met" if ok else "MISSED"


def cell(key, value):
    if value is None:
        return "-"
    if key in ("to_json", "cpp_write"):
        return "%.0f MB/s" % value
    if key == "kept":
        return "%.3fx" % value
    return "%.2fx" % value


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sizes", default="10,100,500", help="megabytes of YAML, comma-separated")
    parser.add_argument("--browse-sizes", default="1,20,100",
                        help="megabytes of YAML at which browsing is measured, comma-separated")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--pyyaml-up-to", type=float, default=100)
    parser.add_argument("--pyyaml-runs", type=int, default=5)
    parser.add_argument("--loop", type=int, default=100, help="loads of each file up to 100 MB in the memory loop")
    parser.add_argument("--no-python-bench", action="store_true")
    parser.add_argument("--figures", default=os.path.join(HERE, "data", "goals.json"),
                        help="where the measured figures are kept")
    parser.add_argument("--table-only", action="store_true", help="print the table of the kept figures again")
    parser.add_argument("--child", nargs=3, metavar=("WHAT", "PATH", "N"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child:
        what, path, n = args.child
        if what == "memory":
            print(json.dumps(child_memory(path, int(n))))
        elif what == "end":
            child_end_to_end(path)
        elif what == "json_loop":
            print(json.dumps(child_json_loop(path, int(n))))
        else:
            print(json.dumps(child_times(path, int(n))))
        return

    if args.table_only:
        with open(args.figures) as f:
            kept = json.load(f)
        print_table(kept["results"], kept["runs"], kept["elapsed"], kept["load"])
        return
    sizes = [int(s) for s in args.sizes.split(",") if s]
    browse_sizes = [int(s) for s in args.browse_sizes.split(",") if s]
    data = os.path.join(HERE, "data")
    os.makedirs(data, exist_ok=True)
    results = []
    started = time.time()
    live_sizes = set() if args.no_python_bench else {LIVE_HEAP_SIZE}
    for megabytes in sorted(set(sizes) | set(browse_sizes) | live_sizes):
        path = os.path.join(data, "rir-%d.yml" % megabytes)
        if not os.path.exists(path):
            subprocess.run([tool("zavlek_generate_rir"), str(megabytes), path], check=True, stdout=subprocess.DEVNULL)
        size = os.path.getsize(path)
        mb = size / 1e6
        runs = args.runs if megabytes < 500 else max(3, args.runs - 2)
        r = {"megabytes": megabytes, "size": size}
        log = lambda what: print("%4.0f s  %d MB: %s" % (time.time() - started, megabytes, what), file=sys.stderr)  # noqa: E731
        if megabytes in sizes:
            log("C++ reading, memory and JSON writer")
            out = subprocess.run([tool("zavlek_bench"), "goals", path, str(runs)], capture_output=True, text=True)
            r["cpp"] = json.loads(out.stdout) if out.returncode == 0 else print(out.stderr, file=sys.stderr)
            pyyaml = megabytes <= args.pyyaml_up_to
            log("from_yaml_file, to_json")
            r["py"] = run_child(["--child", "times", path, str(runs)])
            # The loop runs on files up to 100 MB: past that it would take most
            # of the benchmark's time.
            rounds = args.loop if megabytes <= 100 else 0
            log("memory (%d loads in the loop)" % rounds)
            r["memory"] = run_child(["--child", "memory", path, str(rounds)])
            if rounds:
                log("memory (%d to_json calls on one document in the loop)" % rounds)
                r["json_loop"] = run_child(["--child", "json_loop", path, str(rounds)])
            if pyyaml:
                pyyaml_runs = args.pyyaml_runs if megabytes < 100 else max(1, args.pyyaml_runs - 2)
                log("PyYAML against from_yaml_file + to_dict, in turns (%d runs)" % pyyaml_runs)
                r["pyyaml"] = end_to_end_in_turns(path, pyyaml_runs)
            if not args.no_python_bench:
                log("python_bench.py")
                r["python_bench"] = python_bench_figures(path, max(3, runs - 2))
        if megabytes in browse_sizes and not args.no_python_bench:
            log("browsing")
            r["browsing"] = browsing_figures(path, runs, megabytes)
        if megabytes in live_sizes:
            log("to_json, to_dict and from_yaml_str with %d MB of live objects kept and without" % LIVE_HEAP_KEPT)
            r["live_heap"] = live_heap_figures(path)
        results.append(r)
    elapsed = time.time() - started
    load = "load average %.1f on %d cores" % (os.getloadavg()[0], os.cpu_count())
    with open(args.figures, "w") as f:
        json.dump({"results": results, "runs": args.runs, "elapsed": elapsed, "load": load}, f)
    print_table(results, args.runs, elapsed, load)


def print_table(results, runs, elapsed, load):

    # Each goal's figure per size; a step that failed or did not run leaves
    # its cells empty.
    def figure(f, r):
        try:
            return f(r)
        except (KeyError, TypeError, IndexError, ZeroDivisionError):
            return None

    def took(r):
        mem = r["memory"]
        return mem["peak"] - mem["before"] if mem["known"] else r["size"]

    measures = {
        "load": lambda r: r["py"]["ratio"],
        "cpp_load": lambda r: r["cpp"]["ratio"],
        "peak": lambda r: (r["memory"]["peak"] - r["memory"]["before"]) / r["size"] if r["memory"]["known"] else None,
        "left": lambda r: max(0, r["memory"]["left"] - r["memory"]["before"]) / took(r),
        "loop": lambda r: loop_growth(r["memory"]["series"]),
        "json_loop": lambda r: loop_growth(r["json_loop"]["series"]),
        "to_json": lambda r: r["py"]["json_size"] / 1e6 / r["py"]["to_json"],
        "cpp_write": lambda r: r["cpp"]["json_size"] / 1e6 / r["cpp"]["write"],
        "pyyaml": lambda r: statistics.median(theirs / ours for theirs, ours in r["pyyaml"]),
    }
    for key in ("to_dict_fresh", "to_dict_memory", "root_build", "root_memory"):
        measures[key] = lambda r, key=key: r["python_bench"][1][key]

    def browsing(r):
        b = r["browsing"]
        return python_bench.browse_ratios(dict(b["times"], loads_memory=b["loads_tree"]["memory"],
                                               walked_memory=b["walked_tree"]["memory"]))

    sys.path.insert(0, HERE)
    import python_bench

    for key in ("browse", "browse_without_load", "walked_memory", "object_key", "object_name"):
        measures[key] = lambda r, key=key: browsing(r)[key]
    measures["kept"] = lambda r: max(0, r["browsing"]["kept"]["held"] - r["browsing"]["kept"]["control"]) / \
        r["browsing"]["kept"]["loaded"]
    measures["deep_loop"] = lambda r: loop_growth(r["browsing"]["loop"]["series"])
    for key in ("to_json", "join", "to_dict", "load"):
        measures["live_" + key] = lambda r, key=key: \
            python_bench.live_heap_ratios(r["live_heap"]["none"], r["live_heap"]["kept"])[key]
    rows = {key: [figure(measures[key], r) for r in results] for key in GOALS}

    names = ["%d MB" % r["megabytes"] for r in results]
    print("Goals of loading, converting and exporting generated RIR results (medians of %d runs, %d at 500 MB and"
          " more; ratios taken side by side; %s; %.0f s)" % (runs, max(3, runs - 2), load, elapsed))
    print()
    print("| goal | target | " + " | ".join(names) + " | |")
    print("|---|---|" + "---|" * len(names) + "---|")
    for key, (goal, label) in GOALS.items():
        if goal is None:
            target = "no goal"
        else:
            target = ("at least %g" if key in AT_LEAST else "at most %g") % goal
            target += " MB/s" if key in ("to_json", "cpp_write") else "x"
        print("| %s | %s | %s | %s |" % (label, target, " | ".join(cell(key, v) for v in rows[key]),
                                         verdict(key, rows[key])))
    if len(results) >= 2:
        per_mb = {
            "load": lambda r: r["py"]["load"],
            "to_json": lambda r: r["py"]["to_json"],
            "to_dict": lambda r: r["python_bench"][0]["to_dict"],
            "loads": lambda r: r["python_bench"][0]["loads"],
            "root": lambda r: r["python_bench"][0]["root"],
        }
        for step, label in LINEAR:
            values = [figure(per_mb[step], r) for r in results]
            values = [None if v is None else v / (r["size"] / 1e6) for v, r in zip(values, results)]
            cells = " | ".join("-" if v is None else "%.1f ms" % (v * 1e3) for v in values)
            measured = [v for v in values if v is not None]
            if len(measured) < 2:
                mark = "not measured"
            else:
                ratio = measured[-1] / measured[0]
                mark = "%.2fx %s" % (ratio, "met" if ratio <= LINEAR_GOAL else "MISSED") if step != "loads" else \
                    "%.2fx" % ratio
            target = "at most %gx" % LINEAR_GOAL if step != "loads" else "no goal"
            print("| %s per MB of YAML, largest size / smallest | %s | %s | %s |" % (label, target, cells, mark))
    print()
    # What the figures rest on.
    for r in results:
        def ms(f):
            v = figure(f, r)
            return "-" if v is None else "%.0f ms" % (v * 1e3)

        def mb(f):
            v = figure(f, r)
            return "-" if v is None else "%.1f MB" % (v / 1e6)

        if "browsing" in r:
            b = r["browsing"]
            t = b.get("times", {})
            deep = figure(lambda r: r["browsing"]["loop"]["series"], r)
            print("%d MB, browsing: %.1f MB of YAML. from_yaml_file %s, with reading every field of every Object %s, the"
                  " root build and the walk alone %s; json.loads %s, with the same walk %s. A field of an Object (%s"
                  " TextLocation records) %s ns by key, %s ns by name, of a dict %s ns. json.loads's tree %s, the walked"
                  " tree %s. Two records kept from a dropped document of %s: %s held, %s when none is kept.%s"
                  % (r["megabytes"], r["size"] / 1e6, ms(lambda r: t["load"]), ms(lambda r: t["browse"]),
                     ms(lambda r: t["whole"]), ms(lambda r: t["loads"]), ms(lambda r: t["loads_walk"]),
                     t.get("accessed_records", "-"),
                     *("%.1f" % t[k] if k in t else "-" for k in ("object_key", "object_name", "dict_key")),
                     mb(lambda r: b["loads_tree"]["memory"]), mb(lambda r: b["walked_tree"]["memory"]),
                     mb(lambda r: b["kept"]["loaded"]), mb(lambda r: b["kept"]["held"]),
                     mb(lambda r: b["kept"]["control"]),
                     " Resident size over the loop of %d loads reading deep: %d to %d MB." % (
                         len(deep), min(deep) >> 20, max(deep) >> 20) if deep else ""))
        if r.get("live_heap"):
            none, kept = r["live_heap"]["none"], r["live_heap"]["kept"]

            def pair(f):
                return "%.1f ms (%.1f ms without)" % (f(kept) * 1e3, f(none) * 1e3)

            print("%d MB, with %.2f GB of live objects kept (PyPy's heap after a collection), per call over loops of %d"
                  " calls: to_json %s, \"\".join of as much text %s; to_dict on a fresh document %s; from_yaml_str %s."
                  % (r["megabytes"], kept["kept"] / 1e9, kept["calls"], pair(lambda f: f["to_json"]),
                     pair(lambda f: f.get("join", 0)), pair(lambda f: f["to_dict"]), pair(lambda f: f["load"])))
        if "py" not in r:
            continue
        turns = r.get("pyyaml")
        series = figure(lambda r: r["memory"]["series"], r)
        json_series = figure(lambda r: r["json_loop"]["series"], r)
        print("%d MB: %.1f MB of YAML, %s M events, %s of JSON. Bare libyaml %s, from_yaml_file %s; C++ reading %s"
              " (bare libyaml %s); to_json %s, the C++ writer %s%s. Peak of a load in"
              " C++: the text %.1f MB, records %s, copied texts %s, events %s at most at once.%s"
              % (r["megabytes"], r["size"] / 1e6, figure(lambda r: "%.1f" % (r["cpp"]["events"] / 1e6), r) or "-",
                 mb(lambda r: r["cpp"]["json_size"]), ms(lambda r: r["py"]["bare"]), ms(lambda r: r["py"]["load"]),
                 ms(lambda r: r["cpp"]["load"]), ms(lambda r: r["cpp"]["bare"]), ms(lambda r: r["py"]["to_json"]),
                 ms(lambda r: r["cpp"]["write"]),
                 "; PyYAML against from_yaml_file + to_dict, in turns: %s"
                 % ", ".join("%.0f / %.0f ms" % (theirs * 1e3, ours * 1e3) for theirs, ours in turns) if turns else "",
                 r["size"] / 1e6, mb(lambda r: r["cpp"]["records"]), mb(lambda r: r["cpp"]["arena"]),
                 mb(lambda r: r["cpp"]["event_peak"]),
                 " Resident size over the loop of %d loads: %d to %d MB." % (len(series), min(series) >> 20, max(series) >> 20)
                 if series else "")
              + (" Over the loop of %d to_json calls on one document: %d to %d MB."
                 % (len(json_series), min(json_series) >> 20, max(json_series) >> 20) if json_series else ""))


if __name__ == "__main__":
    main()
