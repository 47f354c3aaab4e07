"""Speed of the Python module on a large license-classifications document and
a large repository configuration.

Run with the package on the path, e.g.
    PYTHONPATH=build/python pypy3 bench/python_bench.py [categorizations] [runs] [package-curations]

Reports for each document, per entry (category or categorization; package
curation or package configuration), the best of several runs of:
from_yaml_str, to_json, the root build (first access), to_dict, and pypy3's
own json.loads of the document's JSON text for comparison.
"""
import json
import sys
import time

from zavlek.rir import LicenseClassifications, RepositoryConfiguration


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


LICENSES = ["Apache-2.0", "MIT", "BSD-3-Clause", "GPL-2.0-only", "LGPL-2.1-or-later"]


def make_repository_configuration(curations):
    lines = [
        "analyzer:",
        "  allow_dynamic_versions: true",
        "  enabled_package_managers: [Gradle, Maven, NPM]",
        "excludes:",
        "  paths:",
        "  - {pattern: 'docs/**', reason: DOCUMENTATION_OF, comment: Documentation}",
        "resolutions:",
        "  rule_violations:",
        "  - {message: 'The package .*', reason: CANT_FIX_EXCEPTION, comment: Accepted}",
        "curations:",
        "  packages:",
    ]
    for i in range(curations):
        name = "lib-%d" % i
        lines += [
            "  - id: 'Maven:org.example:%s:'" % name,
            "    curations:",
            "      comment: Metadata of %s corrected." % name,
            "      concluded_license: %s OR %s" % (LICENSES[i % 5], LICENSES[(i * 3) % 5]),
            "      purl: pkg:maven/org.example/%s@1.%d" % (name, i % 20),
            "      authors: [Ann Example, Bob]",
            "      homepage_url: https://%s.example.org" % name,
            "      vcs: {type: Git, url: 'https://git.example.org/%s.git', revision: v1.%d}" % (name, i % 20),
            "      is_modified: %s" % ("true" if i % 2 else "false"),
            "      labels: {team: platform, tier: %d}" % (i % 4),
        ]
    lines.append("package_configurations:")
    for i in range(curations):
        name = "pad-%d" % i
        lines += [
            "- id: 'NPM:@example:%s:1.%d.0'" % (name, i % 20),
            "  vcs: {type: git, url: 'https://github.com/example/%s.git', revision: v1.0}" % name,
            "  source_code_origin: VCS",
            "  path_excludes:",
            "  - {pattern: 'test/**', reason: TEST_OF}",
            "  license_finding_curations:",
            "  - {path: LICENSE, start_lines: '1, %d', detected_license: %s, concluded_license: %s, "
            "reason: DOCUMENTATION_OF, comment: The license file}" % (i % 50, LICENSES[i % 5], LICENSES[(i + 1) % 5]),
        ]
    return "\n".join(lines) + "\n", 2 * curations


def best(runs, fn):
    times = []
    result = None
    for _ in range(runs):
        start = time.perf_counter()
        result = fn()
        times.append(time.perf_counter() - start)
    return min(times), result


def measure(cls, text, records, runs):
    print("%s: %d entries, %.1f MB of YAML" % (cls.__name__, records, len(text) / 1e6))

    load, doc = best(runs, lambda: cls.from_yaml_str(text))
    to_json, json_text = best(runs, doc.to_json)

    def build():
        fresh = cls.from_yaml_str(text)
        start = time.perf_counter()
        fresh.keys()
        return time.perf_counter() - start

    build_time = min(build() for _ in range(runs))
    doc.keys()
    to_dict, plain = best(runs, doc.to_dict)
    loads, loaded = best(runs, lambda: json.loads(json_text))
    assert loaded == plain

    def row(label, seconds):
        print("  %-22s %9.1f ms %9.0f ns/entry %6.2fx json.loads" % (label, seconds * 1e3, seconds / records * 1e9, seconds / loads))

    row("from_yaml_str", load)
    row("to_json", to_json)
    row("root build", build_time)
    row("to_dict", to_dict)
    row("root build + to_dict", build_time + to_dict)
    row("json.loads (pypy3)", loads)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    curations = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
    text, records = make_text(count)
    measure(LicenseClassifications, text, records, runs)
    text, records = make_repository_configuration(curations)
    measure(RepositoryConfiguration, text, records, runs)


if __name__ == "__main__":
    main()
