"""The RepositoryConfiguration document: loading, browsing, to_dict and to_json."""
import json
import pathlib

import pytest

from zavlek.rir import RepositoryConfiguration

from helpers import records

DOCUMENTS = pathlib.Path(__file__).resolve().parents[2] / "zavlek" / "tests" / "documents" / "repository_configuration"
FULL = DOCUMENTS / "full.yml"

# Every record a configuration holds below its root; full.yml holds each.
RECORDS = {
    "RepositoryAnalyzerConfiguration", "PackageManagerConfiguration", "Includes", "Excludes", "PathInclude",
    "PathExclude", "ScopeExclude", "Resolutions", "IssueResolution", "RuleViolationResolution",
    "VulnerabilityResolution", "Curations", "PackageCuration", "PackageCurationData", "RemoteArtifact", "Hash",
    "VcsInfoCurationData", "LicenseFindingCuration", "PackageConfiguration", "VcsMatcher", "LicenseChoices",
    "SpdxLicenseChoice", "PackageLicenseChoice", "SnippetChoices", "SnippetProvenance", "SnippetChoice",
    "SnippetChoiceGiven", "SnippetChoiceCriteria", "TextLocation",
}
# An empty configuration: every part absent or empty, in key order.
EMPTY = {
    "analyzer": None, "includes": None, "excludes": None, "resolutions": None, "curations": None,
    "package_configurations": [], "license_choices": None, "snippet_choices": [],
}


@pytest.fixture
def doc():
    return RepositoryConfiguration.from_yaml_file(str(FULL))


# The class and keys of every record: test_every_document.py.
def test_every_record_is_reached(doc):
    analyzer = doc["analyzer"]  # builds the root
    assert doc.keys() == list(EMPTY)
    seen = {type(record).__name__ for _, value in doc.items() for record in records(value)}
    assert seen == RECORDS
    assert type(analyzer).__name__ == "RepositoryAnalyzerConfiguration"


def test_browsing(doc):
    analyzer = doc.analyzer
    assert analyzer.allow_dynamic_versions is True
    assert analyzer.skip_excluded is False
    assert analyzer.enabled_package_managers == ["Gradle", "NPM"]
    assert analyzer.disabled_package_managers == []
    managers = analyzer.package_managers
    assert type(managers) is dict
    assert list(managers) == ["NPM", "Gradle"]
    assert type(managers["NPM"]).__name__ == "PackageManagerConfiguration"
    assert managers["NPM"].options == {"legacyPeerDeps": "true", "depth": "3"}

    assert doc.includes.paths[0].reason == "SOURCE_OF"
    paths = doc.excludes.paths
    assert [(p.pattern, p.reason, p.comment) for p in paths] == [
        ("docs/**", "DOCUMENTATION_OF", "Documentation is not distributed."),
        ("examples/**", "EXAMPLE_OF", ""),
    ]
    assert [s.reason for s in doc.excludes.scopes] == ["TEST_DEPENDENCY_OF", "DEV_DEPENDENCY_OF"]

    curated = doc.curations.packages[0].curations
    assert curated.labels == {"team": "platform", "tier": "1"}
    assert type(curated.labels) is dict
    assert curated.declared_license_mapping == {"Apache 2": "Apache-2.0", "custom": {"a": "x", "b": [1, None]}}
    assert list(curated.declared_license_mapping["custom"]) == ["a", "b"]
    assert curated.source_code_origins == ["VCS", "ARTIFACT"]
    assert curated.is_modified is True and curated.is_metadata_only is False
    assert curated.vcs.type == "Git" and curated.vcs.path == ""
    assert curated.binary_artifact.hash.algorithm == "SHA1"
    empty = doc.curations.packages[1].curations
    assert list(empty.values()) == [None] * 12 + [{}, None, {}]

    findings = doc.curations.license_findings
    assert findings[0].start_lines == "1, 10" and findings[0].line_count == 5
    assert findings[1].start_lines == "12" and findings[1].comment is None

    configuration = doc.package_configurations[0]
    assert configuration.id == "Maven:org.example:lib:1.0"
    assert configuration.source_code_origin == "ARTIFACT"
    assert configuration.vcs is None
    assert doc.package_configurations[1].vcs.type == "git"

    choices = doc.license_choices
    assert choices.repository_license_choices[0].given == "Apache-2.0 OR GPL-2.0-only"
    assert choices.package_license_choices[0].package_id == "Maven:org.example:lib:1.0"
    assert choices.package_license_choices[0].license_choices[0].given is None

    snippet = doc.snippet_choices[0]
    assert snippet.provenance.url == "https://git.example.org/app.git"
    assert snippet.choices[0].given.source_location.end_line == 42
    assert snippet.choices[1].choice.reason == "NO_RELEVANT_FINDING"
    assert snippet.choices[1].choice.purl is None


def test_to_dict_and_to_json_agree(doc):
    plain = doc.to_dict()
    assert type(plain) is dict
    assert list(plain) == doc.keys()
    assert json.loads(doc.to_json()) == plain
    assert list(plain["curations"]["packages"][0]["curations"]) == doc.curations.packages[0].curations.keys()
    text = doc.to_json()
    assert text.startswith('{\n  "analyzer": {\n    "allow_dynamic_versions": true,\n')
    assert not text.endswith("\n")
    # A fresh document answers to_json without building its root first.
    assert RepositoryConfiguration.from_yaml_str(FULL.read_text(encoding="utf-8")).to_json() == text


def test_from_str_and_file_agree(doc):
    assert RepositoryConfiguration.from_yaml_str(FULL.read_text(encoding="utf-8")).to_dict() == doc.to_dict()


@pytest.mark.parametrize("text", ["", "---", "{}", "# comments only\n", "analyzer:\npackage_configurations:\n"])
def test_empty_configurations(text):
    doc = RepositoryConfiguration.from_yaml_str(text)
    assert doc.keys() == list(EMPTY)
    assert doc.to_dict() == EMPTY
    assert doc.to_json() == (
        '{\n  "analyzer": null,\n  "includes": null,\n  "excludes": null,\n  "resolutions": null,\n'
        '  "curations": null,\n  "package_configurations": [],\n  "license_choices": null,\n'
        '  "snippet_choices": []\n}'
    )


def test_empty_parts_are_present():
    doc = RepositoryConfiguration.from_yaml_str("analyzer: {}\nexcludes: {}\nresolutions: {}\n")
    assert doc.analyzer.to_dict() == dict.fromkeys(doc.analyzer.keys()) and len(doc.analyzer) == 5
    assert doc.excludes.to_dict() == {"paths": [], "scopes": []}
    assert doc.resolutions.to_dict() == {"issues": [], "rule_violations": [], "vulnerabilities": []}


def test_codes_are_written_as_names():
    doc = RepositoryConfiguration.from_yaml_str(
        "excludes: {scopes: [{pattern: a, reason: 2}], paths: [{pattern: b, reason: 9}]}\n"
        "resolutions: {vulnerabilities: [{id: X, reason: 7, comment: c}]}\n"
    )
    assert doc.excludes.scopes[0].reason == "BUILD_DEPENDENCY_OF"
    assert doc.excludes.paths[0].reason == "TEST_TOOL_OF"
    assert doc.resolutions.vulnerabilities[0].reason == "WORKAROUND_FOR_VULNERABILITY"


@pytest.mark.parametrize(
    "text, message",
    [
        ("~", "invalid type: unit value, expected struct RepositoryConfiguration"),
        ("- a", "invalid type: sequence, expected struct RepositoryConfiguration"),
        (
            "excludes: {}\nexclude: {}\n",
            "unknown field `exclude`, expected one of `analyzer`, `includes`, `excludes`, `resolutions`, "
            "`curations`, `package_configurations`, `license_choices`, `snippet_choices` at line 2 column 1",
        ),
        ("{}\n---\n{}\n", "deserializing from YAML containing more than one document is not supported"),
        (
            "excludes:\n  paths:\n    - {pattern: a, reason: OTHER}\n    - pattern: b\n      reason: other\n",
            "excludes.paths[1]: invalid PathExcludeReason value: other at line 4 column 7",
        ),
        (
            "package_configurations:\n  - id: Maven:group:artifact\n",
            "package_configurations[0]: Field 'identifier' is invalid: must be in the format "
            "'type:namespace:name:version' at line 2 column 5",
        ),
        (
            "curations:\n  packages:\n    - id: x\n",
            "curations.packages[0]: missing field `curations` at line 3 column 7",
        ),
        ("snippet_choices: ~\n", "snippet_choices: invalid type: unit value, expected a sequence at line 1 column 18"),
        (
            "resolutions:\n  issues:\n    - {message: m, reason: 1}\n",
            "resolutions.issues[0]: missing field `comment` at line 3 column 7",
        ),
    ],
)
def test_reading_errors(text, message):
    with pytest.raises(ValueError) as info:
        RepositoryConfiguration.from_yaml_str(text)
    assert str(info.value) == message


def test_sample_documents_load():
    for path in sorted(DOCUMENTS.glob("*.yml")):
        doc = RepositoryConfiguration.from_yaml_file(str(path))
        assert json.loads(doc.to_json()) == doc.to_dict()
