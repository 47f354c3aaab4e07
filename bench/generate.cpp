#include "generate.h"

namespace zavlek::bench {
namespace {

const char* const kWords[] = {"alpha", "beta",  "gamma", "delta", "epsilon", "zeta",
                              "eta",   "theta", "iota",  "kappa", "lambda",  "mu"};

std::string word(Rng& rng) { return kWords[rng.below(12)]; }

}  // namespace

std::string generate_generic(std::size_t bytes) {
  Rng rng(42);
  std::string out;
  out.reserve(bytes + 4096);
  out += "defaults: &defaults\n  enabled: true\n  retries: 3\n  tags: [a, b, c]\n";
  out += "entries:\n";
  std::size_t n = 0;
  while (out.size() < bytes) {
    ++n;
    out += "  - id: \"entry-" + std::to_string(n) + "\"\n";
    out += "    name: " + word(rng) + "-" + word(rng) + "\n";
    out += "    title: '" + word(rng) + " " + word(rng) + "'\n";
    out += "    size: " + std::to_string(rng.below(1000000)) + "\n";
    out += "    ratio: " + std::to_string(rng.below(1000)) + "." + std::to_string(rng.below(100)) + "\n";
    out += "    flags: {a: true, b: false, c: ~, d: 0x1F}\n";
    out += "    list: [" + word(rng) + ", \"" + word(rng) + "\\t" + word(rng) + "\", " +
           std::to_string(rng.below(100)) + "]\n";
    if (n % 7 == 0) out += "    settings: *defaults\n";
    if (n % 5 == 0) out += "    note: |\n      " + word(rng) + " " + word(rng) + "\n      " + word(rng) + "\n";
    out += "    nested:\n      - key: " + word(rng) + "\n        value: \"" + word(rng) + " é\"\n";
  }
  return out;
}

std::string generate_license_classifications(std::size_t categories, std::size_t categorizations) {
  Rng rng(7);
  std::string out;
  out.reserve(categorizations * 80 + categories * 60);
  out += "categories:\n";
  for (std::size_t i = 0; i < categories; ++i) {
    out += "  - name: \"category-" + std::to_string(i) + "\"\n";
    if (i % 2 == 0) out += "    description: " + word(rng) + " " + word(rng) + " licenses\n";
  }
  out += "categorizations:\n";
  for (std::size_t i = 0; i < categorizations; ++i) {
    out += "  - id: \"LicenseRef-" + std::to_string(i) + "\"\n    categories:\n";
    std::size_t k = 1 + rng.below(3);
    for (std::size_t j = 0; j < k; ++j) out += "      - category-" + std::to_string(rng.below(categories)) + "\n";
  }
  return out;
}

std::string generate_repository_configuration(std::size_t curations, std::size_t configurations) {
  Rng rng(11);
  static const char* const kReasons[] = {"BUILD_TOOL_OF", "DOCUMENTATION_OF", "EXAMPLE_OF", "TEST_OF"};
  static const char* const kLicenses[] = {"Apache-2.0", "MIT", "BSD-3-Clause", "GPL-2.0-only", "LGPL-2.1-or-later"};
  auto license = [&] { return std::string(kLicenses[rng.below(5)]); };
  std::string out;
  out.reserve(curations * 520 + configurations * 400 + 4096);
  out += "analyzer:\n  allow_dynamic_versions: true\n  enabled_package_managers: [Gradle, Maven, NPM]\n";
  out += "  package_managers:\n    NPM:\n      options: {legacyPeerDeps: true}\n";
  out += "excludes:\n  paths:\n";
  for (int i = 0; i < 20; ++i)
    out += "    - pattern: \"" + word(rng) + "/**\"\n      reason: " + kReasons[rng.below(4)] +
           "\n      comment: " + word(rng) + " " + word(rng) + "\n";
  out += "  scopes:\n    - {pattern: \"test.*\", reason: TEST_DEPENDENCY_OF}\n";
  out += "resolutions:\n  rule_violations:\n";
  for (int i = 0; i < 20; ++i)
    out += "    - message: \"The package .*" + word(rng) +
           ".*\"\n      reason: CANT_FIX_EXCEPTION\n      comment: " + word(rng) + "\n";
  out += "curations:\n  packages:\n";
  for (std::size_t i = 0; i < curations; ++i) {
    std::string name = word(rng) + "-" + std::to_string(i);
    out += "    - id: \"Maven:org." + word(rng) + ":" + name + ":\"\n      curations:\n";
    out += "        comment: \"Metadata of " + name + " corrected.\"\n";
    out += "        concluded_license: \"" + license() + " OR " + license() + "\"\n";
    out += "        purl: \"pkg:maven/org." + word(rng) + "/" + name + "@1." + std::to_string(rng.below(20)) + "\"\n";
    out += "        authors: [\"" + word(rng) + " " + word(rng) + "\", " + word(rng) + "]\n";
    out += "        homepage_url: \"https://" + name + ".example.org\"\n";
    out += "        vcs:\n          type: Git\n          url: \"https://git.example.org/" + name +
           ".git\"\n          revision: \"v1." + std::to_string(rng.below(20)) + "\"\n";
    if (i % 3 == 0)
      out += "        binary_artifact:\n          url: \"https://repo.example.org/" + name +
             ".jar\"\n          hash: {value: \"da39a3ee5e6b4b0d3255bfef95601890afd80709\", algorithm: SHA-1}\n";
    if (i % 4 == 0) out += "        declared_license_mapping: {\"" + word(rng) + " license\": " + license() + "}\n";
    out += "        is_modified: " + std::string(rng.below(2) ? "true" : "false") + "\n";
    out += "        labels: {team: " + word(rng) + ", tier: " + std::to_string(rng.below(4)) + "}\n";
  }
  out += "  license_findings:\n";
  for (int i = 0; i < 50; ++i)
    out += "    - {path: \"src/" + word(rng) + "/**\", start_lines: " + std::to_string(rng.below(500)) +
           ", line_count: 3, detected_license: " + license() + ", concluded_license: " + license() +
           ", reason: INCORRECT}\n";
  out += "package_configurations:\n";
  for (std::size_t i = 0; i < configurations; ++i) {
    std::string name = word(rng) + "-" + std::to_string(i);
    out += "  - id: \"NPM:@" + word(rng) + ":" + name + ":1." + std::to_string(rng.below(20)) + ".0\"\n";
    out += "    vcs:\n      type: git\n      url: \"https://github.com/" + word(rng) + "/" + name +
           ".git\"\n      revision: \"v1.0\"\n";
    out += "    source_code_origin: VCS\n";
    out += "    path_excludes:\n      - pattern: \"test/**\"\n        reason: TEST_OF\n";
    out += "    license_finding_curations:\n      - path: \"LICENSE\"\n        start_lines: \"1, " +
           std::to_string(rng.below(50)) + "\"\n        detected_license: " + license() +
           "\n        concluded_license: " + license() +
           "\n        reason: DOCUMENTATION_OF\n        comment: " + word(rng) + " " + word(rng) + "\n";
  }
  out += "license_choices:\n  repository_license_choices:\n    - {given: \"Apache-2.0 OR MIT\", choice: MIT}\n";
  out += "snippet_choices:\n  - provenance: {url: \"https://git.example.org/app.git\"}\n    choices:\n";
  for (int i = 0; i < 20; ++i)
    out += "      - given: {source_location: {path: src/" + word(rng) + ".c, start_line: " + std::to_string(i) +
           ", end_line: " + std::to_string(i + 10) +
           "}}\n        choice: {reason: ORIGINAL_FINDING, purl: \"pkg:github/" + word(rng) + "/util@1.0\"}\n";
  return out;
}

}  // namespace zavlek::bench
