"""Speed and memory of the Python module on a large RIR result file.

    build/bench/zavlek_generate_rir 110 bench/data/rir-110.yml
    PYTHONPATH=build/python pypy3 bench/rir_bench.py bench/data/rir-110.yml [runs]

Reports the best and the median of several runs of from_yaml_file, to_json,
the root build (first access), to_dict and pypy3's own json.loads of the
document's JSON text (in a process of its own); from_yaml_file against bare libyaml parsing of the
same file (timed by build/bench/zavlek_bench, found next to the package, in
turns with from_yaml_file);
and, in a fresh process each, the peak memory of from_yaml_file and of
to_dict against the file's size.
"""
import gc
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import zavlek
from zavlek.rir import RirResult


def status_kb(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field):
                return int(line.split()[1])
    return 0


def reset_peak():
    try:
        with open("/proc/self/clear_refs", "w") as f:
            f.write("5")
        return True
    except OSError:
        return False


def memory(path):
    """Runs in a child: peak resident memory (MB) of a load, then of to_dict."""
    gc.collect()
    before = status_kb("VmRSS:")
    if not reset_peak():
        print("nan nan")
        return
    doc = RirResult.from_yaml_file(path)
    load_peak = status_kb("VmHWM:")
    plain = doc.to_dict()
    dict_peak = status_kb("VmHWM:")
    assert plain["repository"] is not None
    print("%.1f %.1f" % ((load_peak - before) / 1024.0, (dict_peak - before) / 1024.0))


def timed(runs, fn):
    """Best and median of `runs` calls, each timed alone: the previous
    call's result is freed before the next starts."""
    times = []
    result = None
    for _ in range(runs):
        result = None
        gc.collect()
        start = time.perf_counter()
        result = fn()
        times.append(time.perf_counter() - start)
    return min(times), statistics.median(times), result


def bare_libyaml(path, runs=1):
    """Seconds of bare libyaml parsing of the file, or None without the tool."""
    tool = Path(zavlek.__file__).resolve().parents[2] / "bench" / "zavlek_bench"
    if not tool.exists():
        return None
    out = subprocess.run([str(tool), "libyaml", path, str(runs)], check=True, capture_output=True, text=True).stdout
    return float(out.strip())


def against_libyaml(runs, path):
    """from_yaml_file and bare libyaml in turns, so that both see the same
    load of a shared machine: the times of each and the median of the
    ratios of each pair."""
    loads, bares, ratios = [], [], []
    for _ in range(runs):
        bare = bare_libyaml(path)
        if bare is None:
            return None
        gc.collect()
        start = time.perf_counter()
        doc = RirResult.from_yaml_file(path)
        loads.append(time.perf_counter() - start)
        del doc
        bares.append(bare)
        ratios.append(loads[-1] / bare)
    return loads, bares, statistics.median(ratios)


def json_loads(path, runs):
    """Runs in a child that holds nothing else: json.loads of a JSON file."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    best, median, _ = timed(runs, lambda: len(json.loads(text)))
    print("%.6f %.6f" % (best, median))


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--memory":
        memory(sys.argv[2])
        return
    if len(sys.argv) > 3 and sys.argv[1] == "--json-loads":
        json_loads(sys.argv[2], int(sys.argv[3]))
        return
    path = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    size_mb = os.path.getsize(path) / 1048576.0

    # Each step's results are dropped before the next run: the trees of a
    # large document take gigabytes.
    paired = against_libyaml(runs, path)
    load = timed(1 if paired else runs, lambda: RirResult.from_yaml_file(path))
    doc = load[2]
    packages = len(doc.analyzer.result.packages) if doc.analyzer and doc.analyzer.result else 0
    to_json = timed(runs, doc.to_json)
    json_text = to_json[2]
    # pypy3's own json.loads of the same document, in a process of its own so
    # that nothing of this one (its heap, the memory the documents report to
    # the collector) weighs on it.
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".json") as f:
        f.write(json_text)
        f.flush()
        out = subprocess.run([sys.executable, __file__, "--json-loads", f.name, str(runs)], check=True,
                             capture_output=True, text=True).stdout.split()
    loads = (float(out[0]), float(out[1]))

    def build():
        fresh = RirResult.from_yaml_file(path)
        start = time.perf_counter()
        fresh.keys()
        return time.perf_counter() - start

    builds = []
    for _ in range(runs):
        gc.collect()
        builds.append(build())
    root_build = (min(builds), statistics.median(builds))
    doc = RirResult.from_yaml_file(path)
    doc.keys()
    to_dict = timed(runs, lambda: len(doc.to_dict()))
    assert doc.to_dict() == json.loads(json_text)
    bare = statistics.median(paired[1]) if paired else None

    print("document: %.1f MB of YAML, %d packages, %.1f MB of JSON" % (size_mb, packages, len(json_text) / 1048576.0))
    print("%-22s %11s %11s   %s" % ("step", "best", "median", "median against"))

    def row(label, times, base, base_name):
        ratio = "" if base is None else "%6.2fx %s" % (times[1] / base, base_name)
        print("%-22s %8.0f ms %8.0f ms   %s" % (label, times[0] * 1e3, times[1] * 1e3, ratio))

    if paired:
        file_loads, bares, ratio = paired
        print("%-22s %8.0f ms %8.0f ms" % ("bare libyaml (C++)", min(bares) * 1e3, bare * 1e3))
        print("%-22s %8.0f ms %8.0f ms   %6.2fx libyaml (median of the paired ratios)"
              % ("from_yaml_file", min(file_loads) * 1e3, statistics.median(file_loads) * 1e3, ratio))
    else:
        row("from_yaml_file", load, None, "")
    row("to_json", to_json, loads[1], "json.loads")
    row("root build", root_build, loads[1], "json.loads")
    row("to_dict", to_dict, loads[1], "json.loads")
    row("root build + to_dict", (root_build[0] + to_dict[0], root_build[1] + to_dict[1]), loads[1], "json.loads")
    row("json.loads (pypy3)", loads, loads[1], "json.loads")

    del doc, json_text
    gc.collect()
    out = subprocess.run([sys.executable, __file__, "--memory", path], check=True, capture_output=True,
                         text=True).stdout.split()
    load_mb, dict_mb = float(out[0]), float(out[1])
    print("peak memory: from_yaml_file %.0f MB (%.2fx the file), with to_dict %.0f MB (%.2fx)"
          % (load_mb, load_mb / size_mb, dict_mb, dict_mb / size_mb))


if __name__ == "__main__":
    main()
