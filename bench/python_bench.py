"""Speed of the Python module on a large license-classifications document.

Run with the package on the path, e.g.
    PYTHONPATH=build/python pypy3 bench/python_bench.py [categorizations]

Reports, per record (category or categorization), the best of several runs
of: from_yaml_str, to_json, the root build (first access), to_dict, and
pypy3's own json.loads of the document's JSON text for comparison.
"""
import json
import sys
import time

from zavlek.rir import LicenseClassifications


def make_text(categorizations, categories=200):
    lines = ["categories:"]
    names = ["category-%d" % i for i in range(categories)]
    for i, name in enumerate(names):
        lines.append("- name: %s" % name)
        if i % 3:
            lines.append("  description: Licenses of kind %d, with conditions of their own" % i)
    lines.append("categorizations:")
    for i in range(categorizations):
        lines.append("- id: LicenseRef-example-%d" % i)
        picked = {names[(i * 7 + k * 13) % categories] for k in range(1 + i % 4)}
        lines.append("  categories: [%s]" % ", ".join(sorted(picked)))
    return "\n".join(lines) + "\n", categories + categorizations


def best(runs, fn):
    times = []
    result = None
    for _ in range(runs):
        start = time.perf_counter()
        result = fn()
        times.append(time.perf_counter() - start)
    return min(times), result


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    text, records = make_text(count)
    print("document: %d records, %.1f MB of YAML" % (records, len(text) / 1e6))

    load, doc = best(runs, lambda: LicenseClassifications.from_yaml_str(text))
    to_json, json_text = best(runs, doc.to_json)

    def build():
        fresh = LicenseClassifications.from_yaml_str(text)
        start = time.perf_counter()
        fresh.keys()
        return time.perf_counter() - start

    build_time = min(build() for _ in range(runs))
    doc.keys()
    to_dict, plain = best(runs, doc.to_dict)
    loads, loaded = best(runs, lambda: json.loads(json_text))
    assert loaded == plain

    def row(label, seconds):
        print("%-22s %9.1f ms %9.0f ns/record %6.2fx json.loads" % (label, seconds * 1e3, seconds / records * 1e9, seconds / loads))

    row("from_yaml_str", load)
    row("to_json", to_json)
    row("root build", build_time)
    row("to_dict", to_dict)
    row("root build + to_dict", build_time + to_dict)
    row("json.loads (pypy3)", loads)


if __name__ == "__main__":
    main()
