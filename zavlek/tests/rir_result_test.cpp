// The RIR result document: its root and repository, the runs it holds, the
// keys it passes over, and its JSON text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/rir/rir_result.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using models::rir::RirResult;
using testing::Row;

std::string load_error(const std::string& text) { return testing::load_error<RirResult>(text); }
std::string json_of(const std::string& text) { return testing::document_json<RirResult>(text); }

const std::string kRepository =
    "repository:\n"
    "  vcs: {type: Git, url: 'https://example.org/app.git', revision: abc}\n"
    "  vcs_processed: {type: Git, url: 'https://example.org/app.git', revision: abc}\n"
    "  config:\n";

const std::string kHeader =
    "  start_time: 2024-01-01T00:00:00Z\n"
    "  end_time: 2024-01-01T00:10:00Z\n"
    "  environment: {rir_version: '1.0', build_jdk: '17', java_version: '17', os: Linux, processors: 4, "
    "max_memory: 1024}\n";

// The JSON text of kRepository, as the result's first member.
const std::string kRepositoryJson = R"(
  "repository": {
    "vcs": {
      "type": "Git",
      "url": "https://example.org/app.git",
      "revision": "abc",
      "path": ""
    },
    "vcs_processed": {
      "type": "Git",
      "url": "https://example.org/app.git",
      "revision": "abc",
      "path": ""
    },
    "nested_repositories": {},
    "config": {
      "analyzer": null,
      "includes": null,
      "excludes": null,
      "resolutions": null,
      "curations": null,
      "package_configurations": [],
      "license_choices": null,
      "snippet_choices": []
    }
  },)";

// The JSON text of kHeader, as the first members of a run.
const std::string kHeaderJson = R"(
    "start_time": "2024-01-01T00:00:00Z",
    "end_time": "2024-01-01T00:10:00Z",
    "environment": {
      "rir_version": "1.0",
      "build_jdk": "17",
      "java_version": "17",
      "os": "Linux",
      "processors": 4,
      "max_memory": 1024,
      "variables": {}
    },)";


void check(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(load_error(row.text), row.expected);
  }
}

TEST(RirResult, Root) {
  check({
      {"", "missing field `repository`"},
      {"# only a comment\n", "missing field `repository` at line 2 column 1"},
      {"---", "missing field `repository` at line 2 column 1"},
      {"{}", "missing field `repository`"},
      {"null", "invalid type: unit value, expected struct RirResult"},
      {"- a", "invalid type: sequence, expected struct RirResult"},
      {kRepository, "<ok>"},
      {kRepository + "---\nrepository: 1\n", "deserializing from YAML containing more than one document is not supported"},
      {"labels: {}\n---\n", "missing field `repository`"},
      // Keys outside the table are passed over whatever they hold.
      {"Repository: {}\n", "missing field `repository`"},
      {kRepository + "extra: " + std::string(500, '[') + std::string(500, ']') + "\n", "<ok>"},
      {"base: &b {x: !local [1, *b2]}\n", "unknown anchor at line 1 column 25"},
      {kRepository + "notes: !local {a: &n [1]}\nmore: *n\nnotes: again\n<<: {x: 1}\n", "<ok>"},
      {kRepository + "repository: {}\n", "duplicate field `repository`"},
      {"\n" + kRepository + "evaluator: null\nevaluator:\n", "duplicate field `evaluator` at line 2 column 1"},
      {"[a]: 1\n", "invalid type: sequence, expected field identifier"},
      {"\nlabels: null\n", "labels: invalid type: unit value, expected a map at line 2 column 9"},
  });
}

TEST(RirResult, Repository) {
  const std::string vcs = "  vcs: {revision: r}\n";
  const std::string processed = "  vcs_processed: {revision: r}\n";
  check({
      {"repository:\n", "repository: missing field `vcs` at line 1 column 12"},
      {"repository: null\n", "repository: invalid type: unit value, expected struct Repository at line 1 column 13"},
      {"repository:\n" + processed + "  config:\n", "repository: missing field `vcs` at line 2 column 3"},
      {"repository:\n" + vcs + "  config:\n", "repository: missing field `vcs_processed` at line 2 column 3"},
      {"repository:\n" + vcs + processed, "repository: missing field `config` at line 2 column 3"},
      {"repository:\n" + vcs + processed + "  config:\n  extra: 1\n",
       "repository: unknown field `extra`, expected one of `vcs`, `vcs_processed`, `nested_repositories`, `config` "
       "at line 5 column 3"},
      {"repository:\n" + vcs + vcs, "repository: duplicate field `vcs` at line 2 column 3"},
      {"repository:\n" + vcs + processed + "  config: null\n",
       "repository.config: invalid type: unit value, expected struct RepositoryConfiguration at line 4 column 11"},
      {"repository:\n" + vcs + processed + "  config: {Analyzer: {}}\n",
       "repository.config: unknown field `Analyzer`, expected one of `analyzer`, `includes`, `excludes`, "
       "`resolutions`, `curations`, `package_configurations`, `license_choices`, `snippet_choices` at line 4 column "
       "12"},
      {"repository:\n" + vcs + processed + "  config:\n  nested_repositories: null\n",
       "repository.nested_repositories: invalid type: unit value, expected a map at line 5 column 24"},
      {"repository:\n" + vcs + processed + "  config:\n  nested_repositories: {a: {url: u}}\n",
       "repository.nested_repositories.a: missing field `revision` at line 5 column 28"},
  });
}

TEST(RirResult, Runs) {
  check({
      {kRepository + "analyzer:\nscanner: ~\nadvisor: null\nevaluator: NULL\n", "<ok>"},
      {kRepository + "advisor: ''\n",
       "advisor: invalid type: string \"\", expected struct AdvisorRun at line 5 column 10"},
      {kRepository + "advisor: !x\n", "advisor: missing field `config` at line 5 column 10"},
      {kRepository + "evaluator: {}\n", "evaluator: missing field `start_time` at line 5 column 12"},
      {kRepository + "evaluator:\n" + kHeader + "  violations: [{}]\n",
       "evaluator.violations[0]: missing field `rule` at line 9 column 16"},
      {kRepository + "analyzer:\n  config: {}\n  result: {projects: [], packages: [{id: 'a:b:c:d', purl: x}]}\n",
       "analyzer.result.packages[0].purl: URL scheme must be pkg at line 7 column 59"},
      {kRepository + "scanner:\n  config:\n  provenances: []\n  scanners: {}\n  files: []\n" + kHeader, "<ok>"},
      {kRepository + "scanner:\n  config: {}\n", "scanner: missing field `provenances` at line 6 column 3"},
      {kRepository + "scanner: {}\n", "scanner: missing field `config` at line 5 column 10"},
      {kRepository + "scanner: ''\n", "scanner: invalid type: string \"\", expected struct ScannerRun at line 5 column 10"},
      // Errors come in text order.
      {"scanner: {}\nrepository: 1\n", "scanner: missing field `config` at line 1 column 10"},
      {"labels: []\nscanner: {}\n", "labels: invalid type: sequence, expected a map at line 1 column 9"},
      {kRepository + "scanner: ~\nscanner: {}\n", "duplicate field `scanner`"},
  });
}

TEST(RirResult, NestingCountsFromTheRoot) {
  // Root (1), analyzer (2), result (3), projects (4), project (5), scopes
  // (6), scope (7), its list (8), then two per reference: the innermost of
  // 60 references stands at level 8 + 2 * 59 + 1 = 127.
  auto text = [](int depth) {
    std::string refs;
    for (int i = 0; i < depth; ++i) refs += "{id: r, linkage: 1" + std::string(i + 1 < depth ? ", dependencies: [" : "");
    for (int i = 0; i < depth; ++i) refs += i == 0 ? "}" : "]}";
    return kRepository +
           "analyzer:\n  config:\n  result:\n    packages: []\n    projects:\n    - {id: 'a:b:c:d', "
           "definition_file_path: '', declared_licenses: [], declared_licenses_processed: {}, vcs: {revision: ''}, "
           "vcs_processed: {revision: ''}, homepage_url: '', scopes: [{name: s, dependencies: [" +
           refs + "]}]}\n" + kHeader;
  };
  EXPECT_EQ(load_error(text(60)), "<ok>");
  EXPECT_EQ(load_error(text(61)).rfind("recursion limit exceeded at line 10 column ", 0), 0u) << load_error(text(61));
}

TEST(RirResult, LabelsAndAbsentRuns) {
  EXPECT_EQ(json_of(kRepository + "labels: {a: 1, a: 2, b: null, c: }\nunused: [x]\n"), "{" + kRepositoryJson + R"(
  "analyzer": null,
  "scanner": null,
  "advisor": null,
  "evaluator": null,
  "labels": {
    "a": "2",
    "b": "null",
    "c": ""
  }
})");
}

TEST(RirResult, JsonTextOfASmallCompleteResult) {
  std::string text =
      "repository:\n"
      "  vcs: {type: git, url: 'https://example.org/app.git', revision: main}\n"
      "  vcs_processed: {type: git, url: 'https://example.org/app.git', revision: 0a1b2c}\n"
      "  nested_repositories:\n"
      "    lib/vendored: {type: Subversion, url: 'https://svn.example.org/lib', revision: '42'}\n"
      "  config:\n"
      "    excludes:\n"
      "      scopes: [{pattern: test, reason: TEST_DEPENDENCY_OF}]\n"
      "analyzer:\n" +
      kHeader +
      "  config: {enabled_package_managers: [NPM]}\n"
      "  result:\n"
      "    projects:\n"
      "    - id: 'NPM::app:1.0.0'\n"
      "      definition_file_path: package.json\n"
      "      declared_licenses: [MIT]\n"
      "      declared_licenses_processed: {spdx_expression: MIT}\n"
      "      vcs: {revision: ''}\n"
      "      vcs_processed: {revision: ''}\n"
      "      homepage_url: ''\n"
      "      scope_names: [dependencies]\n"
      "    packages:\n"
      "    - id: 'NPM:@types:node:20.1.0'\n"
      "      purl: 'pkg:NPM/%40types/node@20.1.0'\n"
      "      declared_licenses: [MIT]\n"
      "      declared_licenses_processed: {spdx_expression: MIT}\n"
      "      description: 'TypeScript definitions for node'\n"
      "      homepage_url: 'https://example.org/types'\n"
      "      binary_artifact: {url: 'https://registry.example.org/node-20.1.0.tgz', hash: {value: ab12, algorithm: "
      "SHA-1}}\n"
      "      source_artifact: {}\n"
      "      vcs: {revision: ''}\n"
      "      vcs_processed: {revision: ''}\n"
      "    dependency_graphs:\n"
      "      NPM:\n"
      "        packages: ['NPM:@types:node:20.1.0']\n"
      "        scopes: {'NPM::app:1.0.0:dependencies': [{root: 0}]}\n"
      "        nodes: [{}]\n"
      "labels: {job: nightly}\n";
  EXPECT_EQ(json_of(text), R"({
  "repository": {
    "vcs": {
      "type": "git",
      "url": "https://example.org/app.git",
      "revision": "main",
      "path": ""
    },
    "vcs_processed": {
      "type": "git",
      "url": "https://example.org/app.git",
      "revision": "0a1b2c",
      "path": ""
    },
    "nested_repositories": {
      "lib/vendored": {
        "type": "Subversion",
        "url": "https://svn.example.org/lib",
        "revision": "42",
        "path": ""
      }
    },
    "config": {
      "analyzer": null,
      "includes": null,
      "excludes": {
        "paths": [],
        "scopes": [
          {
            "pattern": "test",
            "reason": "TEST_DEPENDENCY_OF",
            "comment": ""
          }
        ]
      },
      "resolutions": null,
      "curations": null,
      "package_configurations": [],
      "license_choices": null,
      "snippet_choices": []
    }
  },
  "analyzer": {)" + kHeaderJson + R"(
    "config": {
      "allow_dynamic_versions": false,
      "enabled_package_managers": [
        "NPM"
      ],
      "disabled_package_managers": null,
      "package_managers": null,
      "skip_excluded": false
    },
    "result": {
      "projects": [
        {
          "id": "NPM::app:1.0.0",
          "cpe": null,
          "definition_file_path": "package.json",
          "authors": [],
          "declared_licenses": [
            "MIT"
          ],
          "declared_licenses_processed": {
            "spdx_expression": "MIT",
            "mapped": {},
            "unmapped": []
          },
          "vcs": {
            "type": "",
            "url": "",
            "revision": "",
            "path": ""
          },
          "vcs_processed": {
            "type": "",
            "url": "",
            "revision": "",
            "path": ""
          },
          "description": "",
          "homepage_url": "",
          "scopes": [],
          "scope_names": [
            "dependencies"
          ]
        }
      ],
      "packages": [
        {
          "id": "NPM:@types:node:20.1.0",
          "purl": "pkg:npm/%40types/node@20.1.0",
          "cpe": null,
          "authors": [],
          "declared_licenses": [
            "MIT"
          ],
          "declared_licenses_processed": {
            "spdx_expression": "MIT",
            "mapped": {},
            "unmapped": []
          },
          "concluded_license": null,
          "description": "TypeScript definitions for node",
          "homepage_url": "https://example.org/types",
          "binary_artifact": {
            "url": "https://registry.example.org/node-20.1.0.tgz",
            "hash": {
              "value": "ab12",
              "algorithm": "SHA1"
            }
          },
          "source_artifact": {
            "url": "",
            "hash": null
          },
          "vcs": {
            "type": "",
            "url": "",
            "revision": "",
            "path": ""
          },
          "vcs_processed": {
            "type": "",
            "url": "",
            "revision": "",
            "path": ""
          },
          "is_metadata_only": false,
          "is_modified": false,
          "source_code_origins": null,
          "labels": {}
        }
      ],
      "issues": {},
      "dependency_graphs": {
        "NPM": {
          "packages": [
            "NPM:@types:node:20.1.0"
          ],
          "scope_roots": [],
          "scopes": {
            "NPM::app:1.0.0:dependencies": [
              {
                "root": 0,
                "fragment": 0
              }
            ]
          },
          "nodes": [
            {
              "pkg": null,
              "fragment": 0,
              "linkage": "DYNAMIC",
              "issues": []
            }
          ],
          "edges": []
        }
      }
    }
  },
  "scanner": null,
  "advisor": null,
  "evaluator": null,
  "labels": {
    "job": "nightly"
  }
})");
}

// All four runs, each small, in one result.
const std::string kFourRuns = kRepository +
    "analyzer:\n" + kHeader +
    "  config: {enabled_package_managers: [NPM]}\n"
    "scanner:\n" + kHeader +
    "  config:\n"
    "    storages: {local: {type: files, backend: {directory: /scans}}}\n"
    "  provenances:\n"
    "  - id: 'NPM::pad:1.0'\n"
    "    package_provenance: {source_artifact: {url: 'https://r.example.org/pad-1.0.tgz'}}\n"
    "  scan_results:\n"
    "  - provenance: {source_artifact: {url: 'https://r.example.org/pad-1.0.tgz'}}\n"
    "    scanner: {name: ScanCode, version: 32.1.0, configuration: --license}\n"
    "    summary:\n"
    "      start_time: a\n"
    "      end_time: b\n"
    "      licenses:\n"
    "      - {license: MIT, location: {path: LICENSE, start_line: 1, end_line: 21}, score: 100}\n"
    "      - {license: MIT, location: {path: index.js, start_line: 1, end_line: 1}, score: .nan}\n"
    "      copyrights: [{statement: (c) 2016 Pad, location: {path: LICENSE, start_line: 3, end_line: 3}}]\n"
    "      snippets:\n"
    "      - source_location: {path: index.js, start_line: 5, end_line: 9}\n"
    "        snippets:\n"
    "        - {score: 0.5, location: {path: p.js, start_line: 1, end_line: 5}, provenance: , purl: 'pkg:npm/p@1', "
    "license: MIT}\n"
    "  scanners: {'NPM::pad:1.0': [ScanCode]}\n"
    "  files: [{provenance: {source_artifact: {url: 'https://r.example.org/pad-1.0.tgz'}}, files: [{path: LICENSE, "
    "sha1: ab12}]}]\n"
    "advisor:\n" + kHeader +
    "  config: {advisors: {OSV: {url: 'https://osv.example.org'}}}\n"
    "  results:\n"
    "    'NPM::pad:1.0':\n"
    "    - advisor: {name: OSV, capabilities: [VULNERABILITIES]}\n"
    "      summary: {start_time: a, end_time: b}\n"
    "      vulnerabilities:\n"
    "      - id: GHSA-1234-5678-9abc\n"
    "        references: [{url: 'https://osv.example.org/1', scoring_system: CVSS:3.1, score: 7.5}, "
    "{url: 'https://osv.example.org/2', score: -.inf}]\n"
    "      defects: [{id: '7', url: 'https://git.example.org/pad/issues/7'}]\n"
    "evaluator:\n" + kHeader +
    "  violations:\n"
    "  - rule: VULNERABILITY_IN_PACKAGE\n"
    "    pkg: 'NPM::pad:1.0'\n"
    "    severity: ERROR\n"
    "    message: |\n"
    "      The package has a vulnerability:\n"
    "      GHSA-1234-5678-9abc\n"
    "    how_to_fix: Update it.\n"
    "labels: {job: nightly}\n";

// Each run's header comes first; scores that are NaN or infinite are null,
// an integer score a float; storage entries have sorted keys.
TEST(RirResult, JsonTextWithAllFourRuns) {
  EXPECT_EQ(json_of(kFourRuns), "{" + kRepositoryJson + R"(
  "analyzer": {)" + kHeaderJson + R"(
    "config": {
      "allow_dynamic_versions": false,
      "enabled_package_managers": [
        "NPM"
      ],
      "disabled_package_managers": null,
      "package_managers": null,
      "skip_excluded": false
    },
    "result": null
  },
  "scanner": {)" + kHeaderJson + R"(
    "config": {
      "skip_concluded": false,
      "skip_excluded": false,
      "include_files_without_findings": false,
      "archive": null,
      "detected_license_mapping": {},
      "file_list_storage": null,
      "scanners": null,
      "storages": {
        "local": {
          "backend": {
            "directory": "/scans"
          },
          "type": "files"
        }
      },
      "storage_readers": null,
      "storage_writers": null,
      "ignore_patterns": [],
      "provenance_storage": null
    },
    "provenances": [
      {
        "id": "NPM::pad:1.0",
        "package_provenance": {
          "source_artifact": {
            "url": "https://r.example.org/pad-1.0.tgz",
            "hash": null
          }
        },
        "sub_repositories": {},
        "package_provenance_resolution_issue": null,
        "nested_provenance_resolution_issue": null
      }
    ],
    "scan_results": [
      {
        "provenance": {
          "source_artifact": {
            "url": "https://r.example.org/pad-1.0.tgz",
            "hash": null
          }
        },
        "scanner": {
          "name": "ScanCode",
          "version": "32.1.0",
          "configuration": "--license"
        },
        "summary": {
          "start_time": "a",
          "end_time": "b",
          "licenses": [
            {
              "license": "MIT",
              "location": {
                "path": "LICENSE",
                "start_line": 1,
                "end_line": 21
              },
              "score": 100.0
            },
            {
              "license": "MIT",
              "location": {
                "path": "index.js",
                "start_line": 1,
                "end_line": 1
              },
              "score": null
            }
          ],
          "copyrights": [
            {
              "statement": "(c) 2016 Pad",
              "location": {
                "path": "LICENSE",
                "start_line": 3,
                "end_line": 3
              }
            }
          ],
          "snippets": [
            {
              "source_location": {
                "path": "index.js",
                "start_line": 5,
                "end_line": 9
              },
              "snippets": [
                {
                  "score": 0.5,
                  "location": {
                    "path": "p.js",
                    "start_line": 1,
                    "end_line": 5
                  },
                  "provenance": null,
                  "purl": "pkg:npm/p@1",
                  "license": "MIT",
                  "additional_data": {}
                }
              ]
            }
          ],
          "issues": []
        },
        "additional_data": {}
      }
    ],
    "issues": {},
    "scanners": {
      "NPM::pad:1.0": [
        "ScanCode"
      ]
    },
    "files": [
      {
        "provenance": {
          "source_artifact": {
            "url": "https://r.example.org/pad-1.0.tgz",
            "hash": null
          }
        },
        "files": [
          {
            "path": "LICENSE",
            "sha1": "ab12"
          }
        ]
      }
    ]
  },
  "advisor": {)" + kHeaderJson + R"(
    "config": {
      "skip_excluded": false,
      "advisors": {
        "OSV": {
          "url": "https://osv.example.org"
        }
      }
    },
    "provider_issues": [],
    "results": {
      "NPM::pad:1.0": [
        {
          "advisor": {
            "name": "OSV",
            "capabilities": [
              "VULNERABILITIES"
            ]
          },
          "summary": {
            "start_time": "a",
            "end_time": "b",
            "issues": []
          },
          "vulnerabilities": [
            {
              "id": "GHSA-1234-5678-9abc",
              "summary": null,
              "description": null,
              "references": [
                {
                  "url": "https://osv.example.org/1",
                  "scoring_system": "CVSS:3.1",
                  "severity": null,
                  "score": 7.5,
                  "vector": null
                },
                {
                  "url": "https://osv.example.org/2",
                  "scoring_system": null,
                  "severity": null,
                  "score": null,
                  "vector": null
                }
              ],
              "first_fixed_versions": []
            }
          ],
          "defects": [
            {
              "id": "7",
              "url": "https://git.example.org/pad/issues/7",
              "title": null,
              "state": null,
              "severity": null,
              "description": null,
              "creation_time": null,
              "modification_time": null,
              "closing_time": null,
              "fix_release_version": null,
              "fix_release_url": null,
              "labels": {}
            }
          ]
        }
      ]
    }
  },
  "evaluator": {)" + kHeaderJson + R"(
    "violations": [
      {
        "rule": "VULNERABILITY_IN_PACKAGE",
        "pkg": "NPM::pad:1.0",
        "license": null,
        "license_sources": [],
        "severity": "ERROR",
        "message": "The package has a vulnerability:\nGHSA-1234-5678-9abc\n",
        "how_to_fix": "Update it."
      }
    ]
  },
  "labels": {
    "job": "nightly"
  }
})");
}

}  // namespace
}  // namespace zavlek
