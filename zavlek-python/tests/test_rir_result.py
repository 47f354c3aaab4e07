"""The RIR result document: loading, the classes and key order of its
records, its plain and JSON forms, and its reading errors."""
import json
from pathlib import Path

import pytest

import zavlek.rir
from zavlek.rir import Object, RirResult

ROOT = Path(__file__).resolve().parents[2]
EXAMPLE = ROOT / "examples" / "rir-result.yml"
DOCUMENTS = sorted((ROOT / "zavlek" / "tests" / "documents" / "rir_result").glob("*.yml"))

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

KEYS = {
    "RirResult": ["repository", "analyzer", "scanner", "advisor", "evaluator", "labels"],
    "Repository": ["vcs", "vcs_processed", "nested_repositories", "config"],
    "AnalyzerRun": ["start_time", "end_time", "environment", "config", "result"],
    "Environment": ["rir_version", "build_jdk", "java_version", "os", "processors", "max_memory", "variables"],
    "AnalyzerConfiguration": [
        "allow_dynamic_versions", "enabled_package_managers", "disabled_package_managers", "package_managers",
        "skip_excluded",
    ],
    "PackageManagerConfiguration": ["must_run_after", "options"],
    "AnalyzerResult": ["projects", "packages", "issues", "dependency_graphs"],
    "Project": [
        "id", "cpe", "definition_file_path", "authors", "declared_licenses", "declared_licenses_processed", "vcs",
        "vcs_processed", "description", "homepage_url", "scopes", "scope_names",
    ],
    "Package": [
        "id", "purl", "cpe", "authors", "declared_licenses", "declared_licenses_processed", "concluded_license",
        "description", "homepage_url", "binary_artifact", "source_artifact", "vcs", "vcs_processed",
        "is_metadata_only", "is_modified", "source_code_origins", "labels",
    ],
    "Scope": ["name", "dependencies"],
    "PackageReference": ["id", "linkage", "dependencies", "issues"],
    "DependencyGraph": ["packages", "scope_roots", "scopes", "nodes", "edges"],
    "DependencyReference": ["pkg", "fragment", "dependencies", "linkage", "issues"],
    "DependencyGraphNode": ["pkg", "fragment", "linkage", "issues"],
    "DependencyGraphEdge": ["from", "to"],
    "RootDependencyIndex": ["root", "fragment"],
    "Issue": ["timestamp", "source", "message", "severity", "affected_path"],
    "VcsInfo": ["type", "url", "revision", "path"],
}


@pytest.fixture(scope="module")
def example():
    return RirResult.from_yaml_file(str(EXAMPLE))


def records(value):
    """Every Object below `value`, depth first."""
    if isinstance(value, Object):
        yield value
        for _, field in value.items():
            yield from records(field)
    elif isinstance(value, list):
        for item in value:
            yield from records(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from records(item)


def test_example_browses_as_objects(example):
    assert type(example) is RirResult
    assert example.keys() == KEYS["RirResult"]
    assert len(example) == 6 and list(example) == KEYS["RirResult"] and "analyzer" in example
    assert example.__dir__() == ["from_yaml_str", "from_yaml_file", "to_json", "to_dict", "keys", "items"] + KEYS["RirResult"]
    assert example["analyzer"] is example.analyzer
    assert repr(example).startswith("RirResult(repository=Repository(vcs=VcsInfo(type='Git'")
    assert example.scanner is None and example.advisor is None
    analyzer = example.analyzer
    assert type(analyzer).__name__ == "AnalyzerRun" and isinstance(analyzer, Object)
    assert type(analyzer) is zavlek.rir.AnalyzerRun
    assert analyzer.keys() == KEYS["AnalyzerRun"]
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


@pytest.mark.parametrize("path", [EXAMPLE] + DOCUMENTS, ids=lambda p: p.name)
def test_classes_and_key_order(path):
    doc = RirResult.from_yaml_file(str(path))
    seen = set()
    for record in records(doc["repository"]):
        seen.add(type(record).__name__)
    for key in ("analyzer", "advisor", "evaluator"):
        for record in records(doc[key]):
            seen.add(type(record).__name__)
    for record in records(doc["analyzer"]):
        name = type(record).__name__
        assert type(record).__module__ == "zavlek.rir"
        if name in KEYS:
            assert record.keys() == KEYS[name], name
    assert {"Repository", "VcsInfo", "RepositoryConfiguration"} <= seen


@pytest.mark.parametrize("path", [EXAMPLE] + DOCUMENTS, ids=lambda p: p.name)
def test_to_dict_agrees_with_json(path):
    doc = RirResult.from_yaml_file(str(path))
    text = doc.to_json()
    assert not text.endswith("\n")
    assert doc.to_dict() == json.loads(text)
    assert doc.to_json() == text
    # The JSON text reads back as a result with the same text.
    assert RirResult.from_yaml_str(text).to_json() == text


def test_every_record_of_a_full_analyzer_run_is_reached():
    doc = RirResult.from_yaml_file(str(ROOT / "zavlek" / "tests" / "documents" / "rir_result" / "analyzer.yml"))
    names = {type(r).__name__ for r in records(doc["analyzer"])}
    assert set(KEYS) - {"RirResult", "Repository"} <= names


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
    assert list(doc.to_dict()) == KEYS["RirResult"]
    assert type(doc.repository).__name__ == "Repository"


def test_analyzer_run_defaults_and_header_first():
    doc = RirResult.from_yaml_str(REPOSITORY + "analyzer:\n  config:\n  extra: {a: 1}\n" + HEADER)
    run = doc.analyzer
    assert run.keys() == KEYS["AnalyzerRun"]
    assert run.result is None
    assert type(run.config).__name__ == "AnalyzerConfiguration"
    assert len(run.config.enabled_package_managers) == 26
    assert run.config.package_managers is None
    plain = doc.to_dict()["analyzer"]
    assert type(plain) is dict and list(plain) == KEYS["AnalyzerRun"]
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
    assert doc.scanner.keys() == [
        "start_time", "end_time", "environment", "config", "provenances", "scan_results", "issues", "scanners", "files"]
    assert doc.advisor.keys() == ["start_time", "end_time", "environment", "config", "provider_issues", "results"]
    assert doc.evaluator.keys() == ["start_time", "end_time", "environment", "violations"]
    assert doc.to_dict() == json.loads(doc.to_json())
    for absent in ("scanner:", "scanner: ~", "scanner: null"):
        assert RirResult.from_yaml_str(REPOSITORY + absent + "\n").scanner is None
