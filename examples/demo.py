"""A short tour of zavlek on a license-classifications file and, optionally,
a repository's configuration and an RIR result.

    PYTHONPATH=build/python pypy3 examples/demo.py examples/license-classifications.yml \
        [examples/repository-configuration.yml [examples/rir-result.yml]]
"""
import json
import sys

from zavlek.rir import LicenseClassifications, Object, RepositoryConfiguration, RirResult


def main(path):
    doc = LicenseClassifications.from_yaml_file(path)

    # A document answers like a read-only mapping of its top-level keys.
    print("keys:", doc.keys())
    print("%d categories, %d categorizations" % (len(doc.categories), len(doc["categorizations"])))

    # Records are Objects of a class named after the record.
    for category in doc.categories:
        assert isinstance(category, Object)
        print("  %-20s %s" % (category.name, category.description or "-"))

    by_category = {}
    for categorization in doc.categorizations:
        for name in categorization.categories:
            by_category.setdefault(name, []).append(categorization.id)
    for name, ids in sorted(by_category.items()):
        print("%s: %s" % (name, ", ".join(sorted(ids))))

    first = doc.categorizations[0] if doc.categorizations else None
    if first is not None:
        print("first categorization:", repr(first), "of class", type(first).__name__)

    # Plain dicts and lists, e.g. for the json module ...
    plain = doc.to_dict()
    print("to_dict round-trips through json:", json.loads(json.dumps(plain)) == plain)
    # ... or the module's own pretty JSON text.
    print("to_json:")
    print(doc.to_json())

    # Broken input is rejected with the reader's or the validation's text.
    for bad in ["categories: [{nam: MIT}]", "categories: [{name: A}, {name: A}]"]:
        try:
            LicenseClassifications.from_yaml_str(bad)
        except ValueError as error:
            print("rejected %r: %s" % (bad, error))


def repository_configuration(path):
    config = RepositoryConfiguration.from_yaml_file(path)

    # Every part is optional: an absent one is None, an absent list empty.
    print("keys:", config.keys())
    print("absent parts:", [key for key, value in config.items() if value is None])

    if config.excludes is not None:
        for exclude in config.excludes.paths + config.excludes.scopes:
            # Reasons come back as their names, whether written as names or codes.
            print("  excluded %-12s %-12s %s" % (type(exclude).__name__, exclude.pattern, exclude.reason))
    if config.curations is not None:
        for curation in config.curations.packages:
            data = curation.curations
            changed = [key for key, value in data.items() if value not in (None, {}, [])]
            print("  curation of %s changes %s" % (curation.id, ", ".join(changed)))
        for finding in config.curations.license_findings:
            print("  license finding in %s: %s -> %s (%s)"
                  % (finding.path, finding.detected_license, finding.concluded_license, finding.reason))
    if config.resolutions is not None:
        for key, resolutions in config.resolutions.items():
            for resolution in resolutions:
                print("  resolved %s: %s" % (key, resolution.reason))
    for package in config.package_configurations:
        print("  configuration of %s: %d path excludes" % (package.id, len(package.path_excludes)))
    if config.license_choices is not None:
        for choice in config.license_choices.repository_license_choices:
            print("  license choice: %s -> %s" % (choice.given, choice.choice))
    for entry in config.snippet_choices:
        for choice in entry.choices:
            location = choice.given.source_location
            print("  snippet %s:%d-%d: %s" % (location.path, location.start_line, location.end_line, choice.choice.reason))

    plain = config.to_dict()
    print("to_dict matches to_json:", json.loads(config.to_json()) == plain)
    print("the excludes as plain data:")
    print(json.dumps(plain["excludes"], indent=2))

    for bad in ["excludes: {paths: [{pattern: a, reason: other}]}", "package_configurations: [{id: a:b}]"]:
        try:
            RepositoryConfiguration.from_yaml_str(bad)
        except ValueError as error:
            print("rejected %r: %s" % (bad, error))


def rir_result(path):
    doc = RirResult.from_yaml_file(path)
    print("keys:", doc.keys())
    repository = doc.repository
    print("repository: %s at %s" % (repository.vcs.url, repository.vcs_processed.revision))

    # Runs are Objects named after the run; a run the file lacks is None.
    for key in ("analyzer", "scanner", "advisor", "evaluator"):
        run = doc[key]
        print("  %-9s %s" % (key, "-" if run is None else "%s from %s to %s" % (
            type(run).__name__, run.start_time, run.end_time)))

    result = doc.analyzer.result
    print("%d projects, %d packages" % (len(result.projects), len(result.packages)))
    for package in result.packages:
        # Package URLs come back in canonical form.
        print("  %s [%s] %s" % (package.purl, package.declared_licenses_processed.spdx_expression or "unmapped",
                                package.description.splitlines()[0]))

    def show(references, depth):
        for reference in references:
            print("      " + "  " * depth + "%s (%s)" % (reference.id, reference.linkage))
            show(reference.dependencies, depth + 1)

    for project in result.projects:
        print("  project %s (%s)" % (project.id, project.definition_file_path))
        for scope in project.scopes:
            print("    scope", scope.name)
            show(scope.dependencies, 0)
        if project.scope_names is not None:
            print("    scopes in the dependency graph:", ", ".join(project.scope_names))

    for manager, graph in result.dependency_graphs.items():
        print("  %s graph: %d packages, %d nodes, edges %s" % (
            manager, len(graph.packages), len(graph.nodes),
            ", ".join("%d->%d" % (edge["from"], edge.to) for edge in graph.edges)))
    def source(provenance):
        # Provenances are Objects of their form's class; an unknown one is None.
        if provenance is None:
            return "unknown sources"
        if type(provenance).__name__ == "RepositoryProvenance":
            return "%s at %s" % (provenance.vcs_info.url, provenance.resolved_revision[:12])
        return provenance.source_artifact.url.rsplit("/", 1)[-1]

    scanner = doc.scanner
    if scanner is not None:
        for resolution in scanner.provenances:
            issue = resolution.package_provenance_resolution_issue
            print("  sources of %s: %s" % (resolution.id, source(resolution.package_provenance) if issue is None
                                           else "not resolved: " + issue.message))
        for result in scanner.scan_results or []:
            summary = result.summary
            licenses = sorted({finding.license for finding in summary.licenses})
            print("  %s scanned %s: %d license findings%s, %d copyrights, %d snippet findings, %d issues" % (
                result.scanner.name, source(result.provenance), len(summary.licenses),
                " (%s)" % ", ".join(licenses) if licenses else "", len(summary.copyrights), len(summary.snippets),
                len(summary.issues)))
            for finding in summary.snippets:
                location = finding.source_location
                for snippet in finding.snippets:
                    print("    %s:%d-%d resembles %s (score %.2f, %s)" % (
                        location.path, location.start_line, location.end_line, snippet.purl, snippet.score,
                        snippet.license))
        config = scanner.config
        # Storage entries are free-form: plain dicts with sorted keys.
        print("  scan storages: %s; read from %s, written to %s" % (
            ", ".join("%s %s" % (name, sorted(entry)) for name, entry in (config.storages or {}).items()),
            config.storage_readers, config.storage_writers))
        for listed in scanner.files:
            print("  file list of %s: %s" % (source(listed.provenance), ", ".join(f.path for f in listed.files)))

    advisor = doc.advisor
    if advisor is not None:
        for package, results in advisor.results.items():
            for result in results:
                for vulnerability in result.vulnerabilities:
                    scores = [r.score for r in vulnerability.references if r.score is not None]
                    print("  %s: %s (%s) %s, fixed in %s" % (
                        package, vulnerability.id, max(scores) if scores else "no score", vulnerability.summary,
                        ", ".join(vulnerability.first_fixed_versions) or "-"))
                for defect in result.defects:
                    print("  %s: defect %s [%s] %s" % (package, defect.id, defect.state, defect.title))

    for violation in doc.evaluator.violations if doc.evaluator else []:
        # Texts keep their line breaks.
        print("  %-7s %s: %s" % (violation.severity, violation.rule, violation.message.splitlines()[0]))

    plain = doc.to_dict()
    print("to_dict agrees with to_json:", plain == json.loads(doc.to_json()))
    print("to_json (first lines):")
    print("\n".join(doc.to_json().splitlines()[:12]))

    for bad in ["repository: {vcs: {revision: r}}",
                "repository: {vcs: {revision: r}, vcs_processed: {revision: r}, config: }\n"
                "analyzer: {config: , result: {projects: [], packages: [{id: 'Deb::zlib:1.3', purl: 'pkg:deb/zlib'}]}}"]:
        try:
            RirResult.from_yaml_str(bad)
        except ValueError as error:
            print("rejected %r: %s" % (bad, error))


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3, 4):
        sys.exit("usage: demo.py LICENSE_CLASSIFICATIONS_YAML [REPOSITORY_CONFIGURATION_YAML [RIR_RESULT_YAML]]")
    main(sys.argv[1])
    if len(sys.argv) >= 3:
        print()
        print("repository configuration", sys.argv[2])
        repository_configuration(sys.argv[2])
    if len(sys.argv) == 4:
        print()
        print("RIR result", sys.argv[3])
        rir_result(sys.argv[3])
