"""The RIR result document: loading, the classes and key order of its
records, its plain and JSON forms, and its reading errors."""
import json
import math
from pathlib import Path

import pytest

import zavlek.rir
from zavlek.rir import Object, RirResult

from helpers import check_classes_and_keys, expected_json, records, run_python

ROOT = Path(__file__).resolve().parents[2]
EXAMPLE = ROOT / "examples" / "rir-result.yml"
DOCUMENT_DIR = ROOT / "zavlek" / "tests" / "documents" / "rir_result"
DOCUMENTS = sorted(DOCUMENT_DIR.glob("*.yml"))
# Test documents whose scores are NaN or infinite, which their JSON text
# writes as null.
NON_FINITE = sorted((DOCUMENT_DIR / "non_finite").glob("*.yml"))

HEADER = """\
  start_time: "2024-01-01T00:00:00Z"
  end_time: "2024-01-01T00:01:00Z"
  environment: {rir_version: "1", build_jdk: "17", java_version: "17", os: Linux, processors: 2, max_memory: 2048}
"""

REPOSITORY = """\
repository:
  vcs: {revision: r}
  vcs_processed: {revision: r}
  config:
"""

# The keys of a result, in order, as the expected JSON text of a test
# document shows them.
ROOT_KEYS = list(json.loads(expected_json(DOCUMENT_DIR / "minimal.yml")))
RUN_HEADER = ["start_time", "end_time", "environment"]
# The records of an analyzer run, and those below the other three runs.
ANALYZER_RECORDS = {
    "AnalyzerRun", "Environment", "AnalyzerConfiguration", "PackageManagerConfiguration", "AnalyzerResult", "Project",
    "Package", "Scope", "PackageReference", "DependencyGraph", "DependencyReference", "DependencyGraphNode",
    "DependencyGraphEdge", "RootDependencyIndex", "Issue", "VcsInfo",
}
RUN_RECORDS = {
    "ScannerRun", "ScannerConfiguration", "FileArchiverConfiguration", "FileListStorageConfiguration",
    "ProvenanceStorageConfiguration", "FileStorageConfiguration", "HttpFileStorageConfiguration",
    "LocalFileStorageConfiguration", "S3FileStorageConfiguration", "PostgresStorageConfiguration",
    "PostgresConnection", "ProvenanceResolutionResult", "RepositoryProvenance", "ArtifactProvenance", "ScanResult",
    "ScannerDetails", "ScanSummary", "LicenseFinding", "CopyrightFinding", "SnippetFinding", "Snippet", "FileList",
    "FileListEntry", "AdvisorRun", "AdvisorConfiguration", "AdvisorResult", "AdvisorDetails", "AdvisorSummary",
    "Vulnerability", "VulnerabilityReference", "Defect", "EvaluatorRun", "RuleViolation", "Environment", "Issue",
    "VcsInfo", "RemoteArtifact", "Hash", "TextLocation",
}


@pytest.fixture(scope="module")
def example():
    return RirResult.from_yaml_file(str(EXAMPLE))


def document(name):
    return RirResult.from_yaml_file(str(DOCUMENT_DIR / name))


def agree(plain, parsed, path="doc"):
    """Asserts that `parsed` (the JSON text read back) shows `plain` (to_dict)
    as the JSON text is meant to: the same keys in the same order and the same
    values, except that a NaN or infinite float is null there."""
    if isinstance(plain, float) and not math.isfinite(plain):
        assert parsed is None, path
    elif isinstance(plain, dict):
        assert type(parsed) is dict and list(parsed) == list(plain), path
        for key, value in plain.items():
            agree(value, parsed[key], "%s.%s" % (path, key))
    elif isinstance(plain, list):
        assert type(parsed) is list and len(parsed) == len(plain), path
        for index, (value, other) in enumerate(zip(plain, parsed)):
            agree(value, other, "%s[%d]" % (path, index))
    else:
        assert type(parsed) is type(plain) and parsed == plain, (path, plain, parsed)


def non_finite(value):
    """The NaN and infinite floats below a to_dict result."""
    if isinstance(value, float):
        return [] if math.isfinite(value) else [value]
    items = value.values() if isinstance(value, dict) else value if isinstance(value, list) else []
    return [found for item in items for found in non_finite(item)]


def test_example_browses_as_objects(example):
    assert type(example) is RirResult
    assert example.keys() == ROOT_KEYS
    assert len(example) == 6 and list(example) == ROOT_KEYS and "analyzer" in example
    assert example.__dir__() == ["from_yaml_str", "from_yaml_file", "to_json", "to_dict", "keys", "items"] + ROOT_KEYS
    assert example["analyzer"] is example.analyzer
    assert repr(example).startswith("RirResult(repository=Repository(vcs=VcsInfo(type='Git'")
    assert type(example.scanner).__name__ == "ScannerRun" and type(example.advisor).__name__ == "AdvisorRun"
    analyzer = example.analyzer
    assert type(analyzer).__name__ == "AnalyzerRun" and isinstance(analyzer, Object)
    assert type(analyzer) is zavlek.rir.AnalyzerRun
    assert analyzer.keys()[:3] == RUN_HEADER
    assert analyzer.start_time == "2024-05-06T10:00:00.000000Z"
    assert analyzer.environment.max_memory == 8589934592
    result = analyzer.result
    assert [p.id for p in result.projects] == ["NPM::storefront:2.3.0", "Maven:org.example.shop:billing:2.3.0"]
    packages = {p.id: p for p in result.packages}
    assert packages["NPM:@shop:ui-kit:4.1.0"].purl == "pkg:npm/%40shop/ui-kit@4.1.0"
    assert packages["PyPI::requests:2.31.0"].purl == "pkg:pypi/requests@2.31.0"
    assert packages["NPM::left-pad:1.3.0"].description.startswith("String left pad.\nPads")
    tree = result.projects[0].scopes[0].dependencies[0]
    assert type(tree).__name__ == "PackageReference"
    assert (tree.id, tree.linkage, tree.dependencies[0].id) == ("NPM:@shop:ui-kit:4.1.0", "DYNAMIC", "NPM::left-pad:1.3.0")
    assert result.projects[1].scope_names == ["compile", "test"] and result.projects[1].scopes == []
    graph = result.dependency_graphs["Maven"]
    assert graph.edges[0]["from"] == 1 and graph.edges[0].to == 0
    assert graph.nodes[0].pkg == 0 and graph.nodes[0].linkage == "DYNAMIC"
    assert list(graph.scopes) == ["Maven:org.example.shop:billing:2.3.0:compile", "Maven:org.example.shop:billing:2.3.0:test"]
    assert result.issues["PyPI::requests:2.31.0"][0].severity == "WARNING"
    assert example.repository.config.excludes.scopes[1].reason == "TEST_DEPENDENCY_OF"
    assert type(example.evaluator).__name__ == "EvaluatorRun"
    assert example.labels == {"job": "nightly", "branch": "main"}


def name_of(path):
    return path.name if path.parent.name != "non_finite" else "non_finite/" + path.name


# The class and keys of every record: test_every_document.py.
@pytest.mark.parametrize("path", [EXAMPLE] + DOCUMENTS + NON_FINITE, ids=name_of)
def test_every_result_reaches_its_repository(path):
    doc = RirResult.from_yaml_file(str(path))
    seen = {type(record).__name__ for key in doc.keys() for record in records(doc[key])}
    assert {"Repository", "VcsInfo", "RepositoryConfiguration"} <= seen


@pytest.mark.parametrize("path", [EXAMPLE] + DOCUMENTS + NON_FINITE, ids=name_of)
def test_to_dict_agrees_with_json(path):
    doc = RirResult.from_yaml_file(str(path))
    text = doc.to_json()
    assert not text.endswith("\n")
    plain = doc.to_dict()
    agree(plain, json.loads(text))
    assert (plain == json.loads(text)) == (path not in NON_FINITE)
    assert bool(non_finite(plain)) == (path in NON_FINITE)
    assert doc.to_json() == text
    # The JSON text reads back as a result with the same text, unless a
    # required score was not finite: null is no score.
    try:
        again = RirResult.from_yaml_str(text)
    except ValueError as error:
        assert path in NON_FINITE and "score: invalid type: unit value, expected f64" in str(error)
    else:
        assert again.to_json() == text


def test_every_record_of_a_full_analyzer_run_is_reached():
    doc = document("analyzer.yml")
    names = {type(r).__name__ for r in records(doc["analyzer"])}
    assert ANALYZER_RECORDS <= names


def test_absent_runs_and_defaults():
    doc = RirResult.from_yaml_str(REPOSITORY)
    assert doc.to_dict() == {
        "repository": {
            "vcs": {"type": "", "url": "", "revision": "r", "path": ""},
            "vcs_processed": {"type": "", "url": "", "revision": "r", "path": ""},
            "nested_repositories": {},
            "config": {
                "analyzer": None, "includes": None, "excludes": None, "resolutions": None, "curations": None,
                "package_configurations": [], "license_choices": None, "snippet_choices": [],
            },
        },
        "analyzer": None,
        "scanner": None,
        "advisor": None,
        "evaluator": None,
        "labels": {},
    }
    assert list(doc.to_dict()) == ROOT_KEYS
    assert type(doc.repository).__name__ == "Repository"


def test_analyzer_run_defaults_and_header_first():
    doc = RirResult.from_yaml_str(REPOSITORY + "analyzer:\n  config:\n  extra: {a: 1}\n" + HEADER)
    run = doc.analyzer
    assert run.keys()[:3] == RUN_HEADER and "extra" not in run
    assert run.result is None
    assert type(run.config).__name__ == "AnalyzerConfiguration"
    assert len(run.config.enabled_package_managers) == 26
    assert run.config.package_managers is None
    plain = doc.to_dict()["analyzer"]
    assert type(plain) is dict and list(plain) == run.keys()
    assert json.loads(doc.to_json())["analyzer"] == plain


def test_integers_and_none_in_graphs():
    text = REPOSITORY + "analyzer:\n  config:\n  result:\n    projects: []\n    packages: []\n" \
        "    dependency_graphs:\n      g:\n        nodes: [{}, {pkg: -5, fragment: 9223372036854775807}]\n" + HEADER
    doc = RirResult.from_yaml_str(text)
    nodes = doc.analyzer.result.dependency_graphs["g"].nodes
    assert nodes[0].pkg is None
    assert nodes[1].pkg == -5 and nodes[1].fragment == 2**63 - 1
    assert doc.to_dict() == json.loads(doc.to_json())


@pytest.mark.parametrize("text, message", [
    ("", "missing field `repository`"),
    ("null", "invalid type: unit value, expected struct RirResult"),
    (REPOSITORY + "scanner: {config: {}}\n", "scanner: missing field `provenances` at line 5 column 10"),
    (REPOSITORY + "analyzer:\n  comment: x\n", "analyzer: missing field `config` at line 6 column 3"),
    (REPOSITORY + "analyzer:\n  config:\n  start_time: 1\n",
     "analyzer: invalid type: integer `1`, expected a string at line 6 column 3"),
    (REPOSITORY + "analyzer:\n  config:\n  result: {projects: [], packages: [{id: 'a:b:c:d', purl: 'pkg:deb/x'}]}\n",
     "analyzer.result.packages[0].purl: Unsupported package type at line 7 column 59"),
    (REPOSITORY + "analyzer:\n  config:\n  result: {projects: [{id: 'a:b:c'}], packages: []}\n",
     "analyzer.result.projects[0]: Field 'identifier' is invalid: must be in the format "
     "'type:namespace:name:version' at line 7 column 23"),
    (REPOSITORY + "labels: null\n", "labels: invalid type: unit value, expected a map at line 5 column 9"),
])
def test_reading_errors(text, message):
    with pytest.raises(ValueError) as info:
        RirResult.from_yaml_str(text)
    assert str(info.value) == message


def test_every_run_is_an_object_of_its_class(tmp_path):
    path = tmp_path / "result.yml"
    path.write_text(REPOSITORY + "scanner:\n  config:\n  provenances: []\n  scanners: {}\n  files: []\n" + HEADER
                    + "advisor:\n  config:\n" + HEADER + "evaluator:\n" + HEADER, encoding="utf-8")
    doc = RirResult.from_yaml_file(str(path))
    assert [type(doc[key]).__name__ for key in ("scanner", "advisor", "evaluator")] == [
        "ScannerRun", "AdvisorRun", "EvaluatorRun"]
    parsed = json.loads(doc.to_json())
    for key in ("scanner", "advisor", "evaluator"):
        assert doc[key].keys()[:3] == RUN_HEADER
        check_classes_and_keys(doc[key], parsed[key], key)
    assert doc.to_dict() == parsed
    for absent in ("scanner:", "scanner: ~", "scanner: null"):
        assert RirResult.from_yaml_str(REPOSITORY + absent + "\n").scanner is None


@pytest.mark.parametrize("paths", [[EXAMPLE], [DOCUMENT_DIR / "scanner.yml", DOCUMENT_DIR / "advisor-evaluator.yml"]],
                         ids=["sample", "test documents"])
def test_every_record_of_the_other_runs_is_reached(paths):
    names = set()
    for path in paths:
        doc = RirResult.from_yaml_file(str(path))
        for key in ("scanner", "advisor", "evaluator"):
            names |= {type(record).__name__ for record in records(doc[key])}
    assert RUN_RECORDS <= names


def test_complete_sample_agrees_with_its_json(example):
    assert [type(example[key]).__name__ for key in ("analyzer", "scanner", "advisor", "evaluator")] == [
        "AnalyzerRun", "ScannerRun", "AdvisorRun", "EvaluatorRun"]
    plain = example.to_dict()
    parsed = json.loads(example.to_json())
    agree(plain, parsed)
    # Its scores are all finite, so the two agree whole.
    assert non_finite(plain) == [] and parsed == plain

    scanner = example.scanner
    # One license in several files keeps every place; two scanners over the
    # same sources keep both results.
    first, second = scanner.scan_results[:2]
    assert [f.location.path for f in first.summary.licenses if f.license == "MIT"] == [
        "LICENSE", "package.json", "src/index.ts"]
    assert first.provenance == second.provenance and type(first.provenance).__name__ == "RepositoryProvenance"
    assert (first.scanner.name, second.scanner.name) == ("ScanCode", "SCANOSS")
    snippet = second.summary.snippets[0].snippets[1]
    assert type(snippet.provenance).__name__ == "ArtifactProvenance" and snippet.score == 0.71
    unresolved = scanner.provenances[-1]
    assert unresolved.package_provenance is None and unresolved.package_provenance_resolution_issue.severity == "ERROR"
    assert scanner.scanners["Maven:org.junit.jupiter:junit-jupiter-api:5.10.2"] == []
    assert scanner.config.file_list_storage.postgres_storage.connection.schema == "public"

    results = example.advisor.results
    assert type(results) is dict
    vulnerability = results["Maven:com.fasterxml.jackson.core:jackson-databind:2.17.0"][0].vulnerabilities[0]
    assert vulnerability.references[0].score == 7.5 and vulnerability.references[1].score is None
    assert vulnerability.description.endswith("stack when UNWRAP_SINGLE_VALUE_ARRAYS is enabled.\n")
    defects = results["NPM::left-pad:1.3.0"][0]
    assert defects.advisor.capabilities == ["DEFECTS"] and defects.defects[1].labels == {}

    violations = example.evaluator.violations
    assert violations[1].message.count("\n") == 3 and violations[1].how_to_fix.endswith("replace the icons.\n")
    assert violations[3].pkg is None and violations[3].license is None and violations[3].license_sources == []


def test_storage_entries_are_plain_dicts_with_sorted_keys():
    doc = document("scanner.yml")
    config = doc.scanner.config
    plain = doc.to_dict()["scanner"]["config"]
    parsed = json.loads(doc.to_json())["scanner"]["config"]
    for storages in (config.storages, plain["storages"], parsed["storages"]):
        assert type(storages) is dict and list(storages) == ["local", "remote", "blank"]
        remote = storages["remote"]
        assert type(remote) is dict and list(remote) == ["1", "a", "true", "z"]
        assert list(remote["a"]) == ["b", "y"] and remote["a"]["y"] == [1, 2.5, None, True]
        assert storages["blank"] == {}
        assert storages["local"] == {"backend": {"localFileStorage": {"compression": True, "directory": "/var/scans"}},
                                     "type": "files"}
    # Free-form scanner and advisor options are sorted the same way.
    assert list(config.scanners["ScanCode"]["options"]) == ["commandLine", "flags", "ratio", "timeout"]
    assert config.scanners["Empty"] is None
    advisors = document("advisor-evaluator.yml").advisor.config.advisors
    assert list(advisors) == ["OSV", "NexusIq"]
    assert list(advisors["NexusIq"]) == ["nothing", "ratio", "serverUrl", "tags", "timeoutSeconds"]
    # Header maps are plain dicts too, in the order they were given.
    headers = config.archive.file_storage.http_file_storage.headers
    assert type(headers) is dict and headers == {"Authorization": "Bearer xyz", "X-Retries": "3"}


@pytest.mark.parametrize("path", [EXAMPLE] + DOCUMENTS, ids=name_of)
def test_a_run_read_alone_converts_as_in_its_document(path):
    # A run's to_dict before and after its fields are made, against the
    # document's.
    plain = RirResult.from_yaml_file(str(path)).to_dict()
    doc = RirResult.from_yaml_file(str(path))
    for key in ("analyzer", "scanner", "advisor", "evaluator"):
        if doc[key] is None:
            continue
        assert doc[key].to_dict() == plain[key]
        assert list(doc[key].values())[:2] == [plain[key]["start_time"], plain[key]["end_time"]]
        assert doc[key].to_dict() == plain[key]
        assert doc[key] == RirResult.from_yaml_file(str(path))[key]


@pytest.mark.parametrize("path", [EXAMPLE] + DOCUMENTS + NON_FINITE, ids=name_of)
def test_run_headers_come_first(path):
    doc = RirResult.from_yaml_file(str(path))
    plain = doc.to_dict()
    parsed = json.loads(doc.to_json())
    for key in ("analyzer", "scanner", "advisor", "evaluator"):
        if doc[key] is None:
            continue
        keys = doc[key].keys()
        assert keys[:3] == RUN_HEADER and not set(RUN_HEADER) & set(keys[3:])
        assert list(plain[key]) == keys and list(parsed[key]) == keys


def test_non_finite_scores_are_floats_in_python_and_null_in_json():
    doc = document("non_finite/scores.yml")
    licenses = doc.scanner.scan_results[0].summary.licenses
    scores = [finding.score for finding in licenses]
    assert [math.isnan(score) for score in scores[:2]] == [True, True]
    assert scores[2:] == [math.inf, math.inf, -math.inf, 1.7976931348623157e308, 5e-324]
    references = doc.advisor.results["NPM::a:1.0"][0].vulnerabilities[0].references
    scores = [reference.score for reference in references]
    assert math.isnan(scores[0]) and scores[1:3] == [math.inf, -math.inf]
    assert scores[3] == 0.0 and math.copysign(1.0, scores[3]) == -1.0
    assert all(type(score) is float for score in scores)

    parsed = json.loads(doc.to_json())
    assert [f["score"] for f in parsed["scanner"]["scan_results"][0]["summary"]["licenses"]] == [
        None, None, None, None, None, 1.7976931348623157e308, 5e-324]
    assert [r["score"] for r in parsed["advisor"]["results"]["NPM::a:1.0"][0]["vulnerabilities"][0]["references"]] \
        == [None, None, None, -0.0]
    plain = doc.to_dict()
    assert len(non_finite(plain)) == 8
    agree(plain, parsed)
    # Read back, the scores are absent, and each finding is still its own.
    again = RirResult.from_yaml_str(doc.to_json())
    assert [f.score for f in again.scanner.scan_results[0].summary.licenses][:5] == [None] * 5

    doc = document("non_finite/snippet-scores.yml")
    snippets = doc.scanner.scan_results[0].summary.snippets[0].snippets
    assert snippets[0].score == math.inf and math.isnan(snippets[1].score)
    # A snippet's score is required: null is none.
    with pytest.raises(ValueError, match=r"snippets\[0\]\.score: invalid type: unit value, expected f64"):
        RirResult.from_yaml_str(doc.to_json())


SCANNER = REPOSITORY + "scanner:\n" + HEADER + "  config:\n  provenances: []\n  scanners: {}\n"
ADVISOR = REPOSITORY + "advisor:\n" + HEADER
EVALUATOR = REPOSITORY + "evaluator:\n" + HEADER
SCAN_RESULT = "  files: []\n  scan_results:\n  - provenance:\n    scanner: {name: a, version: b, configuration: c}\n"
ADVISOR_RESULT = "  config:\n  results:\n    'a:b:c:d':\n    - advisor: {name: OSV%s}\n" \
                 "      summary: {start_time: a, end_time: b}\n"


@pytest.mark.parametrize("text, message", [
    # The scanner run: its own fields settle before the header.
    (REPOSITORY + "scanner:\n  config:\n  provenances: []\n  scanners: {}\n  files: []\n",
     "scanner: missing field `start_time` at line 6 column 3"),
    (REPOSITORY + "scanner:\n  provenances: []\n  config:\n  config:\n",
     "scanner: duplicate field `config` at line 6 column 3"),
    (SCANNER, "scanner: missing field `files` at line 6 column 3"),
    (SCANNER + "  files: []\n  start_time: x\n", "scanner: duplicate field `start_time` at line 6 column 3"),
    (SCANNER.replace("  scanners: {}\n", "  scanners: {'a:b:c': []}\n") + "  files: []\n",
     "scanner.scanners: Field 'identifier' is invalid: must be in the format 'type:namespace:name:version' "
     "at line 11 column 13"),
    # An unmatched provenance takes its holder's mapping.
    (SCANNER + "  files: [{provenance: {}, files: []}]\n",
     "scanner.files[0]: data did not match any variant of untagged enum Provenance at line 12 column 11"),
    (SCANNER + "  files:\n  - provenance: {vcs_info: {revision: r}, resolved_revision: 7}\n    files: []\n",
     "scanner.files[0]: data did not match any variant of untagged enum Provenance at line 13 column 5"),
    (SCANNER + "  files: [{files: []}]\n", "scanner.files[0]: missing field `provenance` at line 12 column 11"),
    (SCANNER + SCAN_RESULT + "    summary: {start_time: a, end_time: b}\n  - {provenance: , scanner: {name: a, "
     "version: b, configuration: c}}\n",
     "scanner.scan_results[1]: missing field `summary` at line 17 column 5"),
    (SCANNER + SCAN_RESULT + "    summary: {start_time: a, end_time: b, licenses: [{license: MIT, "
     "location: {path: a, start_line: 1, end_line: 1}, score: '0.5'}]}\n",
     "scanner.scan_results[0].summary.licenses[0].score: invalid type: string \"0.5\", expected f64 "
     "at line 16 column 125"),
    (SCANNER + SCAN_RESULT + "    summary: {start_time: a, end_time: b, licenses: [{license: MIT, "
     "location: {path: a, start_line: 1, end_line: 1}, score: 1e400}]}\n",
     "scanner.scan_results[0].summary.licenses[0].score: invalid type: string \"1e400\", expected f64 "
     "at line 16 column 125"),
    (SCANNER + SCAN_RESULT + "    summary:\n      start_time: a\n      end_time: b\n      snippets: [{source_location: "
     "{path: a, start_line: 1, end_line: 2}, snippets: [{score: ~}]}]\n",
     "scanner.scan_results[0].summary.snippets[0].snippets[0].score: invalid type: unit value, expected f64 "
     "at line 19 column 94"),
    (SCANNER.replace("  config:\n  provenances", "  config: {storages: {s: ~}}\n  provenances") + "  files: []\n",
     "scanner.config.storages.s: invalid type: unit value, expected struct ScanStorageConfiguration "
     "at line 9 column 26"),
    (SCANNER.replace("  config:\n  provenances", "  config: {storages: {s: {a: {1: x}}}}\n  provenances")
     + "  files: []\n",
     "scanner.config.storages.s: invalid type: integer <redacted>, expected a string key at line 9 column 26"),
    (SCANNER.replace("  config:\n  provenances", "  config:\n    file_list_storage: {postgres_storage: "
                     "{connection: {url: u, username: n}, type: package_based}}\n  provenances") + "  files: []\n",
     "scanner.config.file_list_storage.postgres_storage: invalid StorageType value: <redacted> "
     "at line 10 column 43"),
    # The advisor run.
    (REPOSITORY + "advisor:\n  comment: x\n", "advisor: missing field `config` at line 6 column 3"),
    (ADVISOR, "advisor: missing field `config` at line 6 column 3"),
    (ADVISOR + "  config:\n  config:\n", "advisor: duplicate field `config` at line 6 column 3"),
    (ADVISOR + "  config: {skip_excluded: yes}\n",
     "advisor.config.skip_excluded: invalid type: string \"yes\", expected a boolean at line 9 column 27"),
    (ADVISOR + "  config:\n  provider_issues: null\n",
     "advisor.provider_issues: invalid type: unit value, expected a sequence at line 10 column 20"),
    (ADVISOR + "  config:\n  results:\n    'a:b:c': []\n",
     "advisor.results: Field 'identifier' is invalid: must be in the format 'type:namespace:name:version' "
     "at line 11 column 5"),
    (ADVISOR + ADVISOR_RESULT % ", capabilities: [3]",
     "advisor.results.a:b:c:d[0].advisor.capabilities: invalid AdvisorCapability value: 3 at line 12 column 42"),
    (ADVISOR + ADVISOR_RESULT % "" + "      vulnerabilities: [{id: x, references: [{url: u, score: '7.5'}]}]\n",
     "advisor.results.a:b:c:d[0].vulnerabilities[0].references[0].score: invalid type: string \"7.5\", "
     "expected f64 at line 14 column 62"),
    # The evaluator run.
    (REPOSITORY + "evaluator: [x]\n",
     "evaluator: invalid type: sequence, expected struct EvaluatorRun at line 5 column 12"),
    (REPOSITORY + "evaluator:\n  start_time: 1\n  end_time: x\n  environment: {}\n",
     "evaluator: invalid type: integer `1`, expected a string at line 6 column 3"),
    (EVALUATOR + "  start_time: again\n", "evaluator: duplicate field `start_time` at line 6 column 3"),
    (EVALUATOR + "  note: !local x\n",
     "evaluator.note: untagged and internally tagged enums do not support enum input at line 9 column 9"),
    (EVALUATOR + "  violations:\n  - null\n",
     "evaluator.violations[0]: invalid type: unit value, expected struct RuleViolation at line 10 column 5"),
    (EVALUATOR + "  violations:\n  - {rule: r, message: m, how_to_fix: h}\n",
     "evaluator.violations[0]: missing field `severity` at line 10 column 5"),
    (EVALUATOR + "  violations:\n  - {rule: r, severity: error, message: m, how_to_fix: h}\n",
     "evaluator.violations[0]: invalid Severity value: error at line 10 column 5"),
    (EVALUATOR + "  violations:\n  - {rule: r, severity: 3, message: m, how_to_fix: h, license_sources: [FOUND]}\n",
     "evaluator.violations[0].license_sources: invalid LicenseSource value: FOUND at line 10 column 72"),
])
def test_run_reading_errors(text, message):
    with pytest.raises(ValueError) as info:
        RirResult.from_yaml_str(text)
    assert str(info.value) == message


def test_a_value_made_large_by_aliases_is_quoted_in_part():
    # A severity given as lists of lists: a small text whose debug form has
    # 1.3 million characters. The message shows the first 4096 of them.
    leaf = 'String("x")'
    inner = "Sequence [" + ", ".join([leaf] * 100) + "]"
    full = "Sequence [" + inner + ", Sequence [" + ", ".join([inner] * 1000) + "]]"
    text = (EVALUATOR + "  violations:\n  - {rule: r, message: m, how_to_fix: h, severity: [&a ["
            + ", ".join(["x"] * 100) + "], [" + ", ".join(["*a"] * 1000) + "]]}\n")
    assert len(text) < 10000
    with pytest.raises(ValueError) as info:
        RirResult.from_yaml_str(text)
    assert str(info.value) == ("evaluator.violations[0]: invalid Severity value: " + full[:4096]
                               + "... (%d more characters) at line 10 column 5" % (len(full) - 4096))
