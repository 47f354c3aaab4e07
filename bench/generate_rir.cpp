#include "generate_rir.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "generate.h"

namespace zavlek::bench {
namespace {

const char* const kWords[] = {
    "alpha",   "beta",   "gamma",  "delta",  "omega",    "core",   "util",    "common",  "http",  "json",  "yaml",
    "client",  "server", "async",  "stream", "codec",    "crypto", "log",     "config",  "test",  "mock",  "parser",
    "lexer",   "graph",  "tree",   "cache",  "pool",     "queue",  "event",   "bus",     "net",   "io",    "fs",
    "path",    "time",   "date",   "uuid",   "hash",     "zip",    "tar",     "image",   "font",  "color", "math",
    "vector",  "matrix", "sql",    "orm",    "driver",   "proto",  "grpc",    "rest",    "auth",  "token", "oauth",
    "session", "cookie", "router", "render", "template", "schema", "migrate", "metrics", "trace",
};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];

const char* const kSentences[] = {
    "Provides a small, fast and dependency-free implementation of the protocol.",
    "This library is a port of the well-known reference implementation.",
    "Supports streaming input, incremental parsing and zero-copy access to buffers.",
    "See the project's documentation for configuration options and examples.",
    "Licensed under the terms given in the LICENSE file at the root of the repository.",
    "Contributions are welcome: open an issue before sending large changes.",
    "Works on every platform the runtime supports, including \xc3\xa9mbedded targets.",
    "The API is stable; breaking changes come only with a new major version.",
};
constexpr std::size_t kSentenceCount = sizeof kSentences / sizeof kSentences[0];

// Declared license texts and the SPDX expression they map to; the last
// entries stay unmapped.
struct License {
  const char* declared;
  const char* spdx;
};
const License kLicenses[] = {
    {"Apache License, Version 2.0", "Apache-2.0"},
    {"The Apache Software License, Version 2.0", "Apache-2.0"},
    {"MIT", "MIT"},
    {"The MIT License", "MIT"},
    {"BSD-3-Clause", "BSD-3-Clause"},
    {"ISC", "ISC"},
    {"Eclipse Public License - v 2.0", "EPL-2.0"},
    {"MPL-2.0", "MPL-2.0"},
    {"GNU Lesser General Public License v2.1", "LGPL-2.1-only"},
    {"Custom license, see README", nullptr},
};
constexpr std::size_t kLicenseCount = sizeof kLicenses / sizeof kLicenses[0];

// One ecosystem: its package manager, identifier and package-URL types, and
// its scopes. Ecosystems with `graph` keep their dependencies in a
// dependency graph (their projects list only scope names); the others in
// package-reference trees below the projects' scopes.
struct Ecosystem {
  std::string_view manager;
  std::string_view id_type;
  std::string_view purl_type;
  std::string_view definition_file;
  std::vector<std::string_view> scopes;
  bool graph;
  unsigned weight;  // share of the packages
};

const std::vector<Ecosystem>& ecosystems() {
  static const std::vector<Ecosystem> all = {
      {"Maven", "Maven", "maven", "pom.xml", {"compile", "provided", "runtime", "test"}, true, 30},
      {"NPM", "NPM", "npm", "package.json", {"dependencies", "devDependencies", "optionalDependencies"}, false, 30},
      {"PIP", "PyPI", "pypi", "requirements.txt", {"install", "test"}, false, 12},
      {"Cargo", "Crate", "cargo", "Cargo.toml", {"build-dependencies", "dependencies", "dev-dependencies"}, true, 8},
      {"Bundler", "Gem", "gem", "Gemfile", {"default", "development", "test"}, false, 8},
      {"GoMod", "Go", "golang", "go.mod", {"main", "vendor"}, true, 7},
      {"NuGet", "NuGet", "nuget", "src/App/App.csproj", {"net6.0", "net8.0"}, false, 5},
  };
  return all;
}

struct Package {
  std::string id;    // type:namespace:name:version
  std::string purl;  // as an author would write it, not always canonical
  std::string name;
  std::vector<std::uint32_t> deps;  // positions within the ecosystem's packages
};

std::string dq(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

class Generator {
 public:
  explicit Generator(const RirShape& shape) : shape_(shape), rng_(20240501) {}

  std::string run() {
    plan();
    out_.reserve(shape_.packages * 11000 + (1u << 16));
    out_ += "---\n";
    repository();
    analyzer_run();
    scanner_run();
    advisor_run();
    evaluator_run();
    labels();
    return std::move(out_);
  }

 private:
  // --- the packages and their dependencies ------------------------------------

  std::string word() { return kWords[rng_.below(kWordCount)]; }
  std::string version() {
    return std::to_string(rng_.below(5)) + "." + std::to_string(rng_.below(30)) + "." + std::to_string(rng_.below(20));
  }
  std::string hex(std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s(n, '0');
    for (char& c : s) c = digits[rng_.below(16)];
    return s;
  }
  std::string timestamp(std::size_t second) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "2024-05-06T%02zu:%02zu:%02zu.%06zuZ", (second / 3600) % 24, (second / 60) % 60,
                  second % 60, static_cast<std::size_t>(rng_.below(1000000)));
    return buf;
  }

  // Names differ in the way each ecosystem's names do; the position keeps
  // every identifier distinct.
  Package make_package(const Ecosystem& e, std::size_t i) {
    Package p;
    std::string ns, name, ver = version(), purl_ns, purl_name, purl_ver;
    if (e.id_type == "Maven") {
      ns = "org." + word() + "." + word();
      name = word() + "-" + word() + std::to_string(i);
    } else if (e.id_type == "NPM") {
      if (i % 4 == 0) ns = "@" + word();
      name = word() + "-" + word() + std::to_string(i);
    } else if (e.id_type == "PyPI") {
      // Mixed case and separators that the package URL normalises.
      name = word() + (i % 3 ? "_" : "-") + word() + std::to_string(i);
      if (i % 5 == 0) name[0] = static_cast<char>(name[0] - 'a' + 'A');
    } else if (e.id_type == "Go") {
      ns = "github.com/" + word();
      name = word() + std::to_string(i);
      ver = "v" + ver;
    } else if (e.id_type == "NuGet") {
      name = "Contoso." + word() + "." + word() + std::to_string(i);
      name[8] = static_cast<char>(name[8] - 'a' + 'A');
    } else {
      name = word() + "_" + word() + std::to_string(i);
    }
    p.name = name;
    p.id = std::string(e.id_type) + ":" + ns + ":" + name + ":" + ver;
    std::string encoded_ns = ns;
    if (!ns.empty() && ns[0] == '@') encoded_ns = "%40" + ns.substr(1);
    p.purl = "pkg:" + std::string(i % 9 == 0 ? upper(e.purl_type) : e.purl_type) + "/" +
             (ns.empty() ? "" : encoded_ns + "/") + name + "@" + ver;
    if (i % 13 == 0) p.purl += "?classifier=sources&type=jar";
    if (i % 17 == 0) p.purl += std::string(i % 13 == 0 ? "&" : "?") + "checksum=SHA1:" + hex(40);
    return p;
  }

  static std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
  }

  // Splits the packages between the ecosystems and gives each package up
  // to four dependencies among the packages after it, close enough that
  // long chains (and so deep trees) arise.
  void plan() {
    unsigned total_weight = 0;
    for (const Ecosystem& e : ecosystems()) total_weight += e.weight;
    packages_.resize(ecosystems().size());
    for (std::size_t k = 0; k < ecosystems().size(); ++k) {
      const Ecosystem& e = ecosystems()[k];
      std::size_t n = std::max<std::size_t>(8, shape_.packages * e.weight / total_weight);
      auto& list = packages_[k];
      list.reserve(n);
      for (std::size_t i = 0; i < n; ++i) list.push_back(make_package(e, i));
      for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t count = rng_.below(5);
        std::size_t window = std::min<std::size_t>(n - i - 1, 24);
        for (std::size_t d = 0; d < count; ++d) {
          auto j = static_cast<std::uint32_t>(i + 1 + rng_.below(window));
          auto& deps = list[i].deps;
          if (std::find(deps.begin(), deps.end(), j) == deps.end()) deps.push_back(j);
        }
      }
    }
  }

  // --- repository ---------------------------------------------------------------

  void repository() {
    out_ += "repository:\n";
    out_ += "  vcs:\n    type: \"Git\"\n    url: \"https://git.example.org/platform/monorepo.git\"\n";
    out_ += "    revision: \"" + hex(40) + "\"\n    path: \"\"\n";
    out_ += "  vcs_processed: {type: Git, url: 'https://git.example.org/platform/monorepo.git', revision: " + hex(40) +
            ", path: ''}\n";
    out_ += "  nested_repositories:\n";
    for (int i = 0; i < 3; ++i)
      out_ += "    \"vendor/" + word() + std::to_string(i) +
              "\":\n      type: Git\n      url: https://git.example.org/vendor/" + word() +
              ".git\n      revision: " + hex(40) + "\n";
    out_ += R"(  config:
    analyzer:
      allow_dynamic_versions: true
      enabled_package_managers: [Maven, NPM, PIP, Cargo, Bundler, GoMod, NuGet]
      disabled_package_managers: []
      package_managers:
        NPM:
          options: {legacyPeerDeps: true, depth: 8}
        Maven:
          must_run_after: [NPM]
      skip_excluded: false
    excludes:
      paths:
      - pattern: "docs/**"
        reason: "DOCUMENTATION_OF"
        comment: "Documentation is not distributed."
      - {pattern: "**/test/**", reason: TEST_OF, comment: Tests only}
      scopes:
      - pattern: "test.*"
        reason: "TEST_DEPENDENCY_OF"
        comment: "Packages for testing only."
      - {pattern: devDependencies, reason: DEV_DEPENDENCY_OF}
    resolutions:
      issues:
      - message: ".*timeout.*"
        reason: "SCANNER_ISSUE"
        comment: "The scanner timed out on generated files."
      rule_violations:
      - message: "The package .* has a copyleft license\\."
        reason: DYNAMIC_LINKAGE_EXCEPTION
        comment: "Linked dynamically only."
      vulnerabilities:
      - {id: CVE-2021-44228, reason: INEFFECTIVE_VULNERABILITY, comment: "JNDI lookups are disabled."}
    curations:
      packages:
)";
    const auto& maven = packages_[0];
    for (std::size_t i = 0; i < 4 && i < maven.size(); ++i) {
      out_ += "      - id: \"" + maven[i * 7 % maven.size()].id + "\"\n        curations:\n";
      out_ += "          comment: \"The published POM lacks license information.\"\n";
      out_ += "          concluded_license: \"Apache-2.0\"\n";
      out_ += "          declared_license_mapping: {\"Apache 2\": Apache-2.0}\n";
    }
    out_ += R"(      license_findings:
      - path: "src/main/resources/LICENSE.txt"
        start_lines: "1,15"
        line_count: 12
        detected_license: "GPL-2.0-only"
        concluded_license: "Apache-2.0"
        reason: INCORRECT
        comment: "A quotation of the GPL inside the Apache license text."
    package_configurations:
)";
    for (std::size_t i = 0; i < 2 && i < maven.size(); ++i) {
      out_ += "    - id: \"" + maven[i].id + "\"\n";
      out_ += "      source_artifact_url: \"https://repo.example.org/" + maven[i].name + "-sources.jar\"\n";
      out_ += "      path_excludes:\n      - {pattern: \"examples/**\", reason: EXAMPLE_OF}\n";
    }
    out_ += R"(    license_choices:
      repository_license_choices:
      - {given: "GPL-2.0-only OR MIT", choice: MIT}
      package_license_choices:
)";
    out_ += "      - package_id: \"" + packages_[1][0].id + "\"\n        license_choices:\n";
    out_ += "        - given: \"Apache-2.0 OR MIT\"\n          choice: \"Apache-2.0\"\n";
  }

  // --- analyzer run -----------------------------------------------------------------

  void environment() {
    out_ += R"(  environment:
    rir_version: "72.1.0"
    build_jdk: "17.0.11+9"
    java_version: "17.0.11"
    os: "Linux"
    processors: 16
    max_memory: 17179869184
    variables:
      JAVA_HOME: "/usr/lib/jvm/java-17-openjdk-amd64"
      HOME: /home/builder
      TERM: xterm-256color
)";
  }

  void analyzer_run() {
    out_ += "analyzer:\n";
    out_ += "  start_time: \"" + timestamp(3600) + "\"\n";
    out_ += "  end_time: " + timestamp(7200) + "\n";
    environment();
    out_ += R"(  config:
    allow_dynamic_versions: true
    enabled_package_managers:
    - "Maven"
    - "NPM"
    - "PIP"
    - "Cargo"
    - "Bundler"
    - "GoMod"
    - "NuGet"
    disabled_package_managers: [Bower, Yarn]
    package_managers:
      NPM:
        options:
          legacyPeerDeps: true
          depth: 8
      Gradle: {must_run_after: [Maven], options: {javaVersion: 17}}
    skip_excluded: false
  result:
)";
    projects();
    out_ += "    packages:\n";
    for (std::size_t k = 0; k < packages_.size(); ++k)
      for (std::size_t i = 0; i < packages_[k].size(); ++i) package(packages_[k][i], i);
    issues();
    dependency_graphs();
  }

  // A project per ecosystem and index; scope trees or scope names.
  void projects() {
    out_ += "    projects:\n";
    for (std::size_t k = 0; k < ecosystems().size(); ++k) {
      const Ecosystem& e = ecosystems()[k];
      for (std::size_t j = 0; j < shape_.projects; ++j) {
        std::string id = project_id(k, j);
        out_ += "    - id: " + dq(id) + "\n";
        out_ += "      definition_file_path: \"services/app" + std::to_string(j) + "/" +
                std::string(e.definition_file) + "\"\n";
        out_ += "      declared_licenses:\n      - \"Apache-2.0\"\n";
        out_ += "      declared_licenses_processed:\n        spdx_expression: \"Apache-2.0\"\n";
        out_ += "      vcs:\n        type: \"\"\n        url: \"\"\n        revision: \"\"\n        path: \"\"\n";
        out_ += "      vcs_processed: {type: Git, url: 'https://git.example.org/platform/monorepo.git', revision: " +
                hex(40) + ", path: services/app" + std::to_string(j) + "}\n";
        out_ += "      homepage_url: \"https://example.org/app" + std::to_string(j) + "\"\n";
        if (e.graph) {
          out_ += "      scope_names:\n";
          for (auto scope : e.scopes) out_ += "      - " + std::string(scope) + "\n";
          continue;
        }
        out_ += "      scopes:\n";
        for (auto scope : e.scopes) {
          out_ += "      - name: " + dq(scope) + "\n        dependencies:\n";
          // Some scopes are shallow and wide, most deep.
          std::size_t depth = rng_.below(4) == 0 ? 3 : shape_.tree_depth;
          std::size_t budget = std::max<std::size_t>(40, packages_[k].size() * 4);
          for (std::uint32_t root : roots(k)) {
            if (budget == 0) break;
            reference(k, root, "        ", 1, depth, budget);
          }
        }
      }
    }
  }

  std::string project_id(std::size_t k, std::size_t j) const {
    const Ecosystem& e = ecosystems()[k];
    std::string ns = e.id_type == "Maven" ? "com.example" : e.id_type == "Go" ? "git.example.org/platform" : "";
    return std::string(e.id_type) + ":" + ns + ":app" + std::to_string(j) + ":1.0.0";
  }

  // Distinct direct dependencies of a scope.
  std::vector<std::uint32_t> roots(std::size_t k) {
    std::size_t n = packages_[k].size();
    std::vector<std::uint32_t> out;
    std::size_t count = 3 + rng_.below(12);
    for (std::size_t i = 0; i < count; ++i) {
      auto r = static_cast<std::uint32_t>(rng_.below(std::max<std::size_t>(1, n / 4)));
      if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    return out;
  }

  // One package reference and its subtree, below the deepest levels in
  // flow style.
  void reference(std::size_t k, std::uint32_t pos, const std::string& indent, std::size_t level, std::size_t depth,
                 std::size_t& budget) {
    --budget;
    const Package& p = packages_[k][pos];
    bool expand = level < depth && !p.deps.empty() && budget > 0;
    if (level > 12) {
      out_ += indent + "- ";
      flow_reference(k, pos, level, depth, budget);
      out_ += "\n";
      return;
    }
    out_ += indent + "- id: " + dq(p.id) + "\n";
    out_ += indent + "  linkage: " + (pos % 11 == 0 ? "\"STATIC\"" : "DYNAMIC") + "\n";
    if (pos % 97 == 0)
      out_ += indent + "  issues:\n" + indent + "  - timestamp: \"" + timestamp(4000 + pos) + "\"\n" + indent +
              "    source: \"" + std::string(ecosystems()[k].manager) + "\"\n" + indent +
              "    message: \"Could not resolve the version range of an optional dependency.\"\n" + indent +
              "    severity: \"WARNING\"\n";
    if (!expand) return;
    out_ += indent + "  dependencies:\n";
    for (std::uint32_t d : p.deps) {
      if (budget == 0) break;
      reference(k, d, indent + "  ", level + 1, depth, budget);
    }
  }

  void flow_reference(std::size_t k, std::uint32_t pos, std::size_t level, std::size_t depth, std::size_t& budget) {
    const Package& p = packages_[k][pos];
    out_ += "{id: " + dq(p.id) + ", linkage: DYNAMIC";
    if (level < depth && !p.deps.empty() && budget > 0) {
      out_ += ", dependencies: [";
      bool first = true;
      for (std::uint32_t d : p.deps) {
        if (budget == 0) break;
        --budget;
        if (!first) out_ += ", ";
        first = false;
        flow_reference(k, d, level + 1, depth, budget);
      }
      out_ += "]";
    }
    out_ += "}";
  }

  // --- packages -----------------------------------------------------------------------

  void description(std::size_t i, const std::string& indent) {
    std::size_t kind = i % 10;
    if (kind == 0 || kind == 5) {
      // A long text over several lines: a literal or a folded block.
      out_ += indent + "description: " + (kind == 0 ? "|\n" : ">-\n");
      std::size_t lines = 5 + rng_.below(40);
      for (std::size_t l = 0; l < lines; ++l)
        out_ += indent + "  " + kSentences[rng_.below(kSentenceCount)] + " " + kSentences[rng_.below(kSentenceCount)] +
                "\n";
    } else if (kind == 3) {
      // A long quoted text with escapes, which cannot be borrowed.
      out_ += indent + "description: \"";
      std::size_t sentences = 4 + rng_.below(20);
      for (std::size_t s = 0; s < sentences; ++s) out_ += std::string(kSentences[rng_.below(kSentenceCount)]) + "\\n";
      out_ += "\\\"" + word() + "\\\" \\u00e9t\\u00e9\"\n";
    } else if (kind == 7) {
      out_ += indent + "description: '" + word() + " library: it''s " + word() + "-based'\n";
    } else {
      out_ += indent + "description: " + dq(kSentences[rng_.below(kSentenceCount)]) + "\n";
    }
  }

  void artifact(const char* key, const std::string& url, const std::string& indent, bool known) {
    out_ += indent + key + ":\n";
    out_ += indent + "  url: " + (known ? dq(url) : "\"\"") + "\n";
    out_ += indent + "  hash:\n";
    if (known)
      out_ += indent + "    value: \"" + hex(40) + "\"\n" + indent + "    algorithm: \"SHA-1\"\n";
    else
      out_ += indent + "    value: \"\"\n" + indent + "    algorithm: \"\"\n";
  }

  void package(const Package& p, std::size_t i) {
    const License& license = kLicenses[i % kLicenseCount];
    std::string homepage = "https://" + p.name + ".example.org/";
    if (i % 6 == 2) {
      // The whole package on one line in flow style.
      out_ += "    - {id: " + dq(p.id) + ", purl: " + dq(p.purl) + ", declared_licenses: [" + dq(license.declared) +
              "], declared_licenses_processed: {" +
              (license.spdx ? "spdx_expression: " + std::string(license.spdx)
                            : std::string("unmapped: [") + dq(license.declared) + "]") +
              "}, description: " + dq(kSentences[i % kSentenceCount]) + ", homepage_url: " + homepage +
              ", binary_artifact: {url: '', hash: {value: '', algorithm: ''}}, source_artifact: {url: " + homepage +
              "src.tgz, hash: {value: " + hex(64) +
              ", algorithm: SHA-256}}, vcs: {type: '', url: '', revision: '', "
              "path: ''}, vcs_processed: {type: Git, url: 'https://git.example.org/" +
              p.name + ".git', revision: " + hex(40) + ", path: ''}}\n";
      return;
    }
    const std::string in = "      ";
    out_ += "    - id: " + (i % 4 == 1 && p.id.find('@') == std::string::npos ? p.id : dq(p.id)) + "\n";
    out_ += in + "purl: " + dq(p.purl) + "\n";
    if (i % 3 == 0) out_ += in + "cpe: \"cpe:2.3:a:example:" + p.name + ":*:*:*:*:*:*:*:*\"\n";
    if (i % 2 == 0) {
      out_ += in + "authors:\n";
      for (std::size_t a = 0, n = 1 + rng_.below(3); a < n; ++a)
        out_ += in + "- \"" + upper(word().substr(0, 1)) + word() + " " + upper(word().substr(0, 1)) + word() + "\"\n";
    }
    out_ += in + "declared_licenses:\n" + in + "- " + dq(license.declared) + "\n";
    out_ += in + "declared_licenses_processed:\n";
    if (license.spdx) {
      out_ += in + "  spdx_expression: " + dq(license.spdx) + "\n";
      if (std::string_view(license.declared) != license.spdx)
        out_ += in + "  mapped:\n" + in + "    " + dq(license.declared) + ": " + dq(license.spdx) + "\n";
    } else {
      out_ += in + "  unmapped:\n" + in + "  - " + dq(license.declared) + "\n";
    }
    if (i % 8 == 0)
      out_ += in + "concluded_license: \"" + std::string(license.spdx ? license.spdx : "NOASSERTION") + "\"\n";
    description(i, in);
    out_ += in + "homepage_url: " + dq(homepage) + "\n";
    artifact("binary_artifact", homepage + "dist/" + p.name + ".bin", in, i % 3 != 2);
    artifact("source_artifact", homepage + "dist/" + p.name + "-sources.tar.gz", in, true);
    out_ += in + "vcs:\n" + in + "  type: \"Git\"\n" + in + "  url: \"https://git.example.org/" + p.name + ".git\"\n" +
            in + "  revision: \"v" + p.id.substr(p.id.rfind(':') + 1) + "\"\n" + in + "  path: \"\"\n";
    out_ += in + "vcs_processed:\n" + in + "  type: \"Git\"\n" + in + "  url: \"https://git.example.org/" + p.name +
            ".git\"\n" + in + "  revision: \"" + hex(40) + "\"\n" + in + "  path: \"\"\n";
    if (i % 50 == 0) out_ += in + "is_metadata_only: true\n";
    if (i % 20 == 0) out_ += in + "is_modified: false\n";
    if (i % 7 == 0) out_ += in + "source_code_origins: [VCS, ARTIFACT]\n";
    if (i % 11 == 0)
      out_ += in + "labels:\n" + in + "  team: " + word() + "\n" + in + "  tier: \"" + std::to_string(i % 3) + "\"\n";
  }

  // Issues of about one package in a hundred.
  void issues() {
    out_ += "    issues:\n";
    for (std::size_t k = 0; k < packages_.size(); ++k) {
      for (std::size_t i = 5; i < packages_[k].size(); i += 97) {
        out_ += "      " + dq(packages_[k][i].id) + ":\n";
        out_ += "      - timestamp: \"" + timestamp(5000 + i) + "\"\n";
        out_ += "        source: \"" + std::string(ecosystems()[k].manager) + "\"\n";
        out_ += "        message: \"Failed to download the source artifact: HTTP 404 for " + packages_[k][i].name +
                "\\nRetried 3 times.\"\n";
        out_ += "        severity: \"" + std::string(i % 2 ? "ERROR" : "WARNING") + "\"\n";
        if (i % 3 == 0) out_ += "        affected_path: \"" + packages_[k][i].name + "/build.log\"\n";
      }
    }
  }

  // --- dependency graphs --------------------------------------------------------------

  void dependency_graphs() {
    out_ += "    dependency_graphs:\n";
    for (std::size_t k = 0; k < ecosystems().size(); ++k) {
      const Ecosystem& e = ecosystems()[k];
      if (!e.graph) continue;
      const auto& list = packages_[k];
      out_ += "      " + std::string(e.manager) + ":\n        packages:\n";
      for (const Package& p : list) out_ += "        - " + dq(p.id) + "\n";
      // A few packages occur in a second fragment as well: nodes of their own.
      std::vector<std::size_t> second;
      for (std::size_t i = 3; i < list.size(); i += 41) second.push_back(i);
      out_ += "        scope_roots:\n";
      std::size_t budget = std::max<std::size_t>(40, list.size() / 8);
      for (std::size_t r = 0; r < 6 && r * 3 < list.size() && budget > 0; ++r)
        graph_reference(k, static_cast<std::uint32_t>(r * 3), "        ", 1, budget);
      out_ += "        scopes:\n";
      for (std::size_t j = 0; j < shape_.projects; ++j) {
        for (auto scope : e.scopes) {
          out_ += "          " + dq(project_id(k, j) + ":" + std::string(scope)) + ":\n";
          for (std::uint32_t root : roots(k)) {
            if (root % 5 == 0)
              out_ += "          - {root: " + std::to_string(root) + ", fragment: 0}\n";
            else
              out_ += "          - root: " + std::to_string(root) + "\n";
          }
        }
      }
      out_ += "        nodes:\n";
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (i % 3 == 0)
          out_ += "        - {pkg: " + std::to_string(i) + "}\n";
        else if (i % 29 == 0)
          out_ += "        - pkg: " + std::to_string(i) + "\n          linkage: \"PROJECT_DYNAMIC\"\n";
        else
          out_ += "        - pkg: " + std::to_string(i) + "\n";
      }
      for (std::size_t f = 0; f < second.size(); ++f)
        out_ += "        - {pkg: " + std::to_string(second[f]) + ", fragment: 1, linkage: STATIC}\n";
      out_ += "        edges:\n";
      for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::uint32_t d : list[i].deps) {
          if ((i + d) % 2)
            out_ += "        - {from: " + std::to_string(i) + ", to: " + std::to_string(d) + "}\n";
          else
            out_ += "        - from: " + std::to_string(i) + "\n          to: " + std::to_string(d) + "\n";
        }
      }
    }
  }

  void graph_reference(std::size_t k, std::uint32_t pos, const std::string& indent, std::size_t level,
                       std::size_t& budget) {
    --budget;
    const Package& p = packages_[k][pos];
    out_ += indent + "- pkg: " + std::to_string(pos) + "\n" + indent + "  issues: []\n";
    if (level >= shape_.tree_depth || p.deps.empty() || budget == 0) return;
    out_ += indent + "  dependencies:\n";
    for (std::uint32_t d : p.deps) {
      if (budget == 0) break;
      graph_reference(k, d, indent + "  ", level + 1, budget);
    }
  }

  // --- scanner run ------------------------------------------------------------------
  //
  // Every package's sources are resolved (a repository for some, a source
  // artifact for most, nothing for a few) and scanned: license findings per
  // file with locations and scores, many for a few large packages, copyright
  // findings, the file list of the sources, and for a few packages a second
  // scanner's snippet findings over the same sources. What is written for a
  // package comes from a sequence of its own, so its provenance, files and
  // findings agree across the sections that repeat them.

  // The package's own pseudo-random sequence for one purpose (`salt`).
  static Rng package_rng(std::size_t k, std::size_t i, std::uint64_t salt) {
    return Rng(((k * 1000003 + i + 1) * 0x9E3779B97F4A7C15ull) ^ (salt * 0xC2B2AE3D27D4EB4Full) ^ 1);
  }
  static std::string word(Rng& r) { return kWords[r.below(kWordCount)]; }
  static std::string hex(Rng& r, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s(n, '0');
    for (char& c : s) c = digits[r.below(16)];
    return s;
  }

  enum class Form { Repository, Artifact, Unresolved };
  struct Sources {
    Form form;
    std::string url, revision, resolved, sha1;  // sha1 empty: no hash given
  };

  Sources sources_of(std::size_t k, std::size_t i) const {
    Rng r = package_rng(k, i, 1);
    const Package& p = packages_[k][i];
    Sources s;
    std::size_t roll = r.below(100);
    s.form = roll < 3 ? Form::Unresolved : roll < 33 ? Form::Repository : Form::Artifact;
    if (s.form == Form::Repository) {
      s.url = "https://git.example.org/" + p.name + ".git";
      s.revision = "v" + p.id.substr(p.id.rfind(':') + 1);
      s.resolved = hex(r, 40);
    } else {
      s.url = "https://" + p.name + ".example.org/dist/" + p.name + "-sources.tar.gz";
      if (r.below(2)) s.sha1 = hex(r, 40);
    }
    return s;
  }

  // A provenance under `key` on a line that starts with `lead`, its own
  // keys at `in` (block style, as result files are written, or on one line
  // in flow style).
  void provenance(const Sources& s, const std::string& lead, const std::string& key, const std::string& in, bool flow) {
    if (flow) {
      if (s.form == Form::Repository)
        out_ += lead + key + ": {vcs_info: {type: Git, url: " + dq(s.url) + ", revision: " + dq(s.revision) +
                ", path: ''}, resolved_revision: " + dq(s.resolved) + "}\n";
      else
        out_ += lead + key + ": {source_artifact: {url: " + dq(s.url) +
                (s.sha1.empty() ? "" : ", hash: {value: " + s.sha1 + ", algorithm: SHA-1}") + "}}\n";
      return;
    }
    out_ += lead + key + ":\n";
    if (s.form == Form::Repository) {
      out_ += in + "  vcs_info:\n" + in + "    type: \"Git\"\n" + in + "    url: " + dq(s.url) + "\n" + in +
              "    revision: " + dq(s.revision) + "\n" + in + "    path: \"\"\n";
      out_ += in + "  resolved_revision: " + dq(s.resolved) + "\n";
    } else {
      out_ += in + "  source_artifact:\n" + in + "    url: " + dq(s.url) + "\n";
      if (!s.sha1.empty())
        out_ += in + "    hash:\n" + in + "      value: " + dq(s.sha1) + "\n" + in + "      algorithm: \"SHA-1\"\n";
    }
  }

  // The files of a package's sources: up to a few dozen for most, hundreds for
  // some; the first ones hold its license texts.
  std::vector<std::string> files_of(std::size_t k, std::size_t i) const {
    Rng r = package_rng(k, i, 2);
    const Ecosystem& e = ecosystems()[k];
    const Package& p = packages_[k][i];
    std::size_t roll = r.below(100);
    std::size_t n = roll < 70 ? 4 + r.below(16) : roll < 95 ? 20 + r.below(40) : 60 + r.below(200);
    std::string root, ext;
    if (e.id_type == "Maven") {
      root = "src/main/java/org/" + word(r) + "/";
      ext = ".java";
    } else if (e.id_type == "NPM") {
      root = "package/lib/";
      ext = ".js";
    } else if (e.id_type == "PyPI") {
      root = p.name + "/";
      ext = ".py";
    } else if (e.id_type == "Crate") {
      root = "src/";
      ext = ".rs";
    } else if (e.id_type == "Gem") {
      root = "lib/" + p.name + "/";
      ext = ".rb";
    } else if (e.id_type == "Go") {
      root = "";
      ext = ".go";
    } else {
      root = "src/" + p.name + "/";
      ext = ".cs";
    }
    std::vector<std::string> files = {"LICENSE", "README.md", std::string(e.definition_file)};
    for (std::size_t f = files.size(); f < n; ++f)
      files.push_back(root + (f % 4 == 0 ? word(r) + "/" : "") + word(r) + "_" + word(r) + std::to_string(f) + ext);
    return files;
  }

  static std::string score(Rng& r) {
    std::size_t roll = r.below(100);
    if (roll < 55) return "100.0";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%zu.%02zu", 20 + r.below(80), r.below(100));
    return buf;
  }

  // A location in one of the files, over up to `span` more lines.
  void location(Rng& r, const std::vector<std::string>& files, const std::string& in, std::size_t file,
                std::size_t span) {
    std::size_t start = 1 + r.below(file < 3 ? 20 : 1500);
    out_ += in + "location:\n" + in + "  path: " + dq(files[file]) + "\n" + in +
            "  start_line: " + std::to_string(start) + "\n" + in +
            "  end_line: " + std::to_string(start + r.below(span + 1)) + "\n";
  }

  void scanner_run() {
    out_ += "scanner:\n";
    out_ += "  start_time: \"" + timestamp(7300) + "\"\n";
    out_ += "  end_time: \"" + timestamp(14000) + "\"\n";
    environment();
    out_ += R"(  config:
    skip_concluded: false
    skip_excluded: true
    include_files_without_findings: false
    archive:
      enabled: true
      file_storage:
        s3_file_storage:
          aws_region: "eu-central-1"
          bucket_name: "scan-archive"
          compression: true
          path_style_access: false
    detected_license_mapping:
      "LicenseRef-scancode-agpl-generic-additional-terms": "NOASSERTION"
      "LicenseRef-scancode-free-unknown": "NOASSERTION"
      "LicenseRef-scancode-generic-cla": "NOASSERTION"
      "LicenseRef-scancode-unknown-license-reference": "NOASSERTION"
    file_list_storage:
      postgres_storage:
        connection:
          url: "jdbc:postgresql://scandb.example.org:5432/scans"
          schema: "public"
          username: "scanner"
          sslmode: "verify-full"
          connection_timeout: 30000
          maximum_pool_size: 10
        type: "PROVENANCE_BASED"
    scanners:
      ScanCode:
        options:
          commandLine: "--copyright --license --info --strip-root --timeout 300"
          commandLineNonConfig: "--processes 8"
          preferFileLicense: false
        secrets: {}
      SCANOSS:
        options: {apiUrl: "https://snippets.example.org/api/", writeToStorage: true}
    storages:
      local:
        backend:
          localFileStorage:
            directory: "/var/lib/scanner/results"
            compression: true
      postgres:
        connection:
          url: "jdbc:postgresql://scandb.example.org:5432/scans"
          username: "scanner"
        type: "PROVENANCE_BASED"
    storage_readers: ["postgres", "local"]
    storage_writers: ["postgres"]
    ignore_patterns:
    - "**/*.rir.yml"
    - "**/META-INF/DEPENDENCIES"
    - "**/META-INF/DEPENDENCIES.txt"
    - "**/META-INF/NOTICE"
    provenance_storage:
      file_storage:
        http_file_storage:
          url: "https://storage.example.org/provenance"
          query: "?version=2"
          headers: {Accept: "application/yaml", User-Agent: scanner}
        local_file_storage: {directory: "/var/lib/scanner/provenance", compression: false}
)";
    provenances();
    scan_results();
    out_ += "  issues:\n";
    for (std::size_t k = 0; k < packages_.size(); ++k)
      for (std::size_t i = 0; i < packages_[k].size(); ++i) {
        if (sources_of(k, i).form != Form::Unresolved) continue;
        out_ += "    " + dq(packages_[k][i].id) + ":\n    - timestamp: \"" + timestamp(7400 + i) +
                "\"\n      source: \"Scanner\"\n      message: \"No scan result: the provenance of the package could "
                "not be resolved.\"\n      severity: \"WARNING\"\n";
      }
    out_ += "  scanners:\n";
    for (std::size_t k = 0; k < packages_.size(); ++k)
      for (std::size_t i = 0; i < packages_[k].size(); ++i) {
        Form form = sources_of(k, i).form;
        const char* names = form == Form::Unresolved ? "[]"
                            : snippets_scanned(k, i) ? "[ScanCode, SCANOSS]"
                                                     : "[ScanCode]";
        out_ += "    " + dq(packages_[k][i].id) + ": " + names + "\n";
      }
    file_lists();
  }

  // About one package in twenty is also scanned for snippets.
  static bool snippets_scanned(std::size_t k, std::size_t i) { return (i * 7 + k) % 20 == 3; }

  void provenances() {
    out_ += "  provenances:\n";
    for (std::size_t k = 0; k < packages_.size(); ++k)
      for (std::size_t i = 0; i < packages_[k].size(); ++i) {
        const Package& p = packages_[k][i];
        Sources s = sources_of(k, i);
        out_ += "  - id: " + dq(p.id) + "\n";
        if (s.form == Form::Unresolved) {
          out_ += "    package_provenance_resolution_issue:\n      timestamp: \"" + timestamp(7300 + i) +
                  "\"\n      source: \"Scanner\"\n      message: \"Could not resolve the provenance of '" + p.id +
                  "': no source artifact and no usable VCS information.\"\n      severity: \"ERROR\"\n";
          continue;
        }
        provenance(s, "    ", "package_provenance", "    ", i % 5 == 4);
        if (s.form == Form::Repository && i % 10 == 1) {
          out_ += "    sub_repositories:\n      \"third_party/" + word() +
                  "\":\n        type: \"Git\"\n        url: "
                  "\"https://git.example.org/vendor/" +
                  word() + ".git\"\n        revision: \"" + hex(40) + "\"\n        path: \"\"\n";
          if (i % 30 == 1)
            out_ += "    nested_provenance_resolution_issue:\n      timestamp: \"" + timestamp(7350 + i) +
                    "\"\n      source: \"Scanner\"\n      message: \"Could not check out a nested repository.\"\n"
                    "      severity: \"WARNING\"\n";
        } else if (i % 3 == 0) {
          out_ += "    sub_repositories: {}\n";
        }
      }
  }

  void scan_results() {
    static const char* const kOther[] = {"LicenseRef-scancode-public-domain",
                                         "BSD-2-Clause",
                                         "GPL-2.0-only WITH Classpath-exception-2.0",
                                         "Apache-2.0 AND MIT",
                                         "LicenseRef-scancode-unknown-license-reference",
                                         "CC0-1.0",
                                         "Unlicense",
                                         "LicenseRef-scancode-free-unknown",
                                         "Zlib",
                                         "CC-BY-4.0"};
    static const char* const kHolders[] = {"The Apache Software Foundation",
                                           "Google LLC",
                                           "the original author or authors",
                                           "Microsoft Corporation",
                                           "JS Foundation and other contributors",
                                           "The Go Authors",
                                           "Python Software Foundation"};
    out_ += "  scan_results:\n";
    for (std::size_t k = 0; k < packages_.size(); ++k)
      for (std::size_t i = 0; i < packages_[k].size(); ++i) {
        Sources s = sources_of(k, i);
        if (s.form == Form::Unresolved) continue;
        std::vector<std::string> files = files_of(k, i);
        Rng r = package_rng(k, i, 3);
        const License& declared = kLicenses[i % kLicenseCount];
        const std::string main_license = declared.spdx ? declared.spdx : "LicenseRef-scancode-unknown";

        provenance(s, "  - ", "provenance", "    ", false);
        out_ +=
            "    scanner:\n      name: \"ScanCode\"\n      version: \"32.1.0\"\n      configuration: \"--copyright "
            "--license --info --strip-root --timeout 300\"\n";
        out_ += "    summary:\n      start_time: \"" + timestamp(7400 + i) + "\"\n      end_time: \"" +
                timestamp(7460 + i) + "\"\n";

        // License findings: one license in many files for most packages,
        // a few other licenses in some, hundreds of findings in a few.
        std::size_t roll = r.below(100);
        std::size_t count = roll < 80 ? 1 + r.below(6) : roll < 97 ? 10 + r.below(60) : 100 + r.below(400);
        out_ += "      licenses:\n";
        for (std::size_t f = 0; f < count; ++f) {
          std::size_t file = f == 0 ? 0 : r.below(files.size());
          std::string license = f == 0 || r.below(4) ? main_license : kOther[r.below(std::size(kOther))];
          if (f % 9 == 8) {
            std::size_t start = 1 + r.below(800);
            out_ += "      - {license: " + dq(license) + ", location: {path: " + dq(files[file]) +
                    ", start_line: " + std::to_string(start) + ", end_line: " + std::to_string(start + r.below(5)) +
                    "}, score: " + score(r) + "}\n";
            continue;
          }
          out_ += "      - license: " + dq(license) + "\n";
          location(r, files, "        ", file, 30);
          if (r.below(20)) out_ += "        score: " + score(r) + "\n";
        }

        std::size_t copyrights = r.below(7);
        out_ += copyrights ? "      copyrights:\n" : "      copyrights: []\n";
        for (std::size_t c = 0; c < copyrights; ++c) {
          std::size_t from = 2000 + r.below(20);
          out_ += "      - statement: \"Copyright (c) " + std::to_string(from) + "-" +
                  std::to_string(from + r.below(5)) + " " + kHolders[r.below(std::size(kHolders))] + "\"\n";
          location(r, files, "        ", c == 0 ? 0 : r.below(files.size()), 1);
        }
        out_ += "      snippets: []\n";
        if (r.below(30) == 0) {
          out_ += "      issues:\n      - timestamp: \"" + timestamp(7460 + i) +
                  "\"\n        source: \"ScanCode\"\n        message: \"ERROR: for scanner: licenses:\\nProcessing "
                  "interrupted: timeout after 300 seconds.\"\n        severity: \"ERROR\"\n        affected_path: " +
                  dq(files[r.below(files.size())]) + "\n";
        } else {
          out_ += "      issues: []\n";
        }
        if (i % 10 == 0)
          out_ += "    additional_data:\n      scanned_files: \"" + std::to_string(files.size()) + "\"\n";

        if (snippets_scanned(k, i)) snippet_result(i, s, files, r);
      }
  }

  // A snippet scanner's result over the same sources: a few places, each
  // like code of one to three other packages.
  void snippet_result(std::size_t i, const Sources& s, const std::vector<std::string>& files, Rng& r) {
    provenance(s, "  - ", "provenance", "    ", false);
    out_ += "    scanner: {name: \"SCANOSS\", version: \"0.9.4\", configuration: \"\"}\n";
    out_ += "    summary:\n      start_time: \"" + timestamp(7400 + i) + "\"\n      end_time: \"" +
            timestamp(7430 + i) + "\"\n      snippets:\n";
    for (std::size_t f = 0, n = 1 + r.below(5); f < n; ++f) {
      out_ += "      - source_location:\n";
      std::size_t start = 1 + r.below(400);
      out_ += "          path: " + dq(files[3 + r.below(files.size() - 3)]) +
              "\n          start_line: " + std::to_string(start + f * 500) +
              "\n          end_line: " + std::to_string(start + f * 500 + 10 + r.below(60)) + "\n        snippets:\n";
      for (std::size_t m = 0, snippets = 1 + r.below(3); m < snippets; ++m) {
        std::string owner = word(r), project = word(r) + "-" + word(r);
        char score_text[16];
        std::snprintf(score_text, sizeof score_text, "0.%02zu", 40 + r.below(60));
        std::size_t at = 1 + r.below(900);
        out_ += "        - score: " + std::string(score_text) + "\n          location:\n            path: \"src/" +
                word(r) + ".c\"\n            start_line: " + std::to_string(at) +
                "\n            end_line: " + std::to_string(at + 10 + r.below(60)) + "\n";
        if (m == 2) {
          out_ += "          provenance: ~\n";
        } else if (m == 1) {
          out_ += "          provenance:\n            source_artifact:\n";
          out_ +=
              "              url: \"https://files.example.org/" + project + "-1." + std::to_string(m) + ".tar.gz\"\n";
        } else {
          out_ += "          provenance:\n            vcs_info: {type: Git, url: \"https://github.example.org/" +
                  owner + "/" + project + ".git\", revision: \"\", path: \"\"}\n" +
                  "            resolved_revision: \"" + hex(r, 40) + "\"\n";
        }
        out_ += "          purl: \"pkg:github/" + owner + "/" + project + "@" + std::to_string(1 + m) + "." +
                std::to_string(r.below(20)) + ".0\"\n          license: \"" + (m == 1 ? "GPL-2.0-or-later" : "MIT") +
                "\"\n";
        if (m == 0)
          out_ += "          additional_data:\n            file_url: \"https://github.example.org/" + owner + "/" +
                  project + "/blob/main/src/file.c\"\n            id: \"snippet\"\n";
      }
    }
    out_ += "      issues: []\n";
  }

  void file_lists() {
    out_ += "  files:\n";
    for (std::size_t k = 0; k < packages_.size(); ++k)
      for (std::size_t i = 0; i < packages_[k].size(); ++i) {
        Sources s = sources_of(k, i);
        if (s.form == Form::Unresolved) continue;
        std::vector<std::string> files = files_of(k, i);
        Rng r = package_rng(k, i, 4);
        provenance(s, "  - ", "provenance", "    ", i % 4 == 2);
        out_ += "    files:\n";
        for (const std::string& f : files) {
          if (i % 2)
            out_ += "    - path: " + dq(f) + "\n      sha1: \"" + hex(r, 40) + "\"\n";
          else
            out_ += "    - {path: " + dq(f) + ", sha1: " + hex(r, 40) + "}\n";
        }
      }
  }

  // --- advisor run ------------------------------------------------------------------
  //
  // Every package is asked of a vulnerability advisor; about one in twelve
  // has vulnerabilities, each with a few references and scores. About one in
  // forty is also asked of a defects advisor.

  static bool vulnerable(std::size_t k, std::size_t i) { return package_rng(k, i, 5).below(12) == 0; }

  void advisor_run() {
    out_ += "advisor:\n";
    out_ += "  start_time: \"" + timestamp(14100) + "\"\n";
    out_ += "  end_time: \"" + timestamp(14700) + "\"\n";
    environment();
    out_ += R"(  config:
    skip_excluded: true
    advisors:
      OSV:
        serverUrl: "https://api.osv.example.org"
      GitHubDefects:
        endpointUrl: "https://api.github.example.org/graphql"
        labelFilter: ["!duplicate", "!invalid", "!question", "*"]
        maxNumberOfIssuesPerRepository: 50
        parallelRequests: 4
  provider_issues:
  - timestamp: "2024-05-06T04:55:12.104233Z"
    source: "VulnerableCode"
    message: "The advisor is not configured and was left out."
    severity: "HINT"
  results:
)";
    for (std::size_t k = 0; k < packages_.size(); ++k)
      for (std::size_t i = 0; i < packages_[k].size(); ++i) {
        const Package& p = packages_[k][i];
        Rng r = package_rng(k, i, 6);
        out_ += "    " + dq(p.id) + ":\n";
        out_ += "    - advisor:\n        name: \"OSV\"\n        capabilities:\n        - \"VULNERABILITIES\"\n";
        out_ += "      summary:\n        start_time: \"" + timestamp(14100 + i % 500) + "\"\n        end_time: \"" +
                timestamp(14101 + i % 500) + "\"\n";
        if (vulnerable(k, i)) {
          out_ += "      vulnerabilities:\n";
          for (std::size_t v = 0, n = 1 + r.below(r.below(4) ? 2 : 6); v < n; ++v) vulnerability(p, r);
        } else {
          out_ += "      vulnerabilities: []\n";
        }
        if (i % 40 == 7) defects_result(p, r, i);
      }
  }

  void vulnerability(const Package& p, Rng& r) {
    static const char* const kSummaries[] = {
        "Denial of service through deeply nested input", "Cross-site scripting in rendered error pages",
        "Path traversal when extracting archives",       "Prototype pollution in the merge function",
        "Server-side request forgery through redirects", "Improper certificate validation",
        "Regular expression denial of service",          "Deserialization of untrusted data",
    };
    static const char kIdChars[] = "23456789cfghjmpqrvwx";
    std::string id;
    if (r.below(2)) {
      id = "GHSA";
      for (int part = 0; part < 3; ++part) {
        id += '-';
        for (int c = 0; c < 4; ++c) id += kIdChars[r.below(sizeof kIdChars - 1)];
      }
    } else {
      id = "CVE-20" + std::to_string(15 + r.below(10)) + "-" + std::to_string(1000 + r.below(49000));
    }
    const char* summary = kSummaries[r.below(std::size(kSummaries))];
    out_ += "      - id: \"" + id + "\"\n        summary: \"" + summary + "\"\n";
    if (r.below(3) == 0) {
      out_ += "        description: |\n          " + std::string(summary) + " in " + p.name +
              ".\n          An attacker who controls the input can make the process use\n"
              "          unbounded memory or time; versions before the fix are affected.\n";
    } else if (r.below(2)) {
      out_ += "        description: \"" + std::string(summary) + " in versions of " + p.name +
              " before the first fixed version.\"\n";
    }
    out_ += "        references:\n";
    double base = 1.0 + double(r.below(90)) / 10.0;
    for (std::size_t ref = 0, n = 1 + r.below(5); ref < n; ++ref) {
      if (ref > 0 && r.below(3) == 0) {
        // A reference without any scoring, as advisories link fixes.
        out_ += "        - url: \"https://github.example.org/" + p.name + "/commit/" + hex(r, 40) + "\"\n";
        continue;
      }
      bool v4 = r.below(4) == 0;
      double score = std::min(10.0, base + (v4 ? 0.3 : 0.0));
      const char* severity = score >= 9.0 ? "CRITICAL" : score >= 7.0 ? "HIGH" : score >= 4.0 ? "MODERATE" : "LOW";
      char score_text[16];
      std::snprintf(score_text, sizeof score_text, "%.1f", score);
      static const char* const kAv[] = {"N", "A", "L", "P"};
      static const char* const kImpact[] = {"N", "L", "H"};
      std::string vector = std::string(v4 ? "CVSS:4.0/AV:" : "CVSS:3.1/AV:") + kAv[r.below(4)] +
                           "/AC:" + (r.below(3) ? "L" : "H") + "/PR:" + kImpact[r.below(3)] +
                           "/UI:" + (r.below(2) ? "N" : "R") +
                           (v4 ? "" : std::string("/S:") + (r.below(4) ? "U" : "C")) + "/C:" + kImpact[r.below(3)] +
                           "/I:" + kImpact[r.below(3)] + "/A:" + kImpact[r.below(3)];
      out_ += "        - url: \"https://osv.example.org/vulnerability/" + id + "\"\n";
      out_ += std::string("          scoring_system: \"") + (v4 ? "CVSS:4.0" : "CVSS:3.1") + "\"\n";
      out_ += std::string("          severity: \"") + severity + "\"\n";
      out_ += std::string("          score: ") + score_text + "\n";
      out_ += "          vector: \"" + vector + "\"\n";
    }
    std::string version = p.id.substr(p.id.rfind(':') + 1);
    out_ += "        first_fixed_versions:\n        - \"" + version + "-fix." + std::to_string(1 + r.below(3)) + "\"\n";
    if (r.below(3) == 0) out_ += "        - \"" + std::to_string(2 + r.below(4)) + ".0.0\"\n";
  }

  void defects_result(const Package& p, Rng& r, std::size_t i) {
    static const char* const kTitles[] = {
        "Crash when the input is empty",          "Wrong result for negative numbers",
        "Memory grows without bound under load",  "Fails on file names with spaces",
        "Timeout is ignored on slow connections",
    };
    out_ += "    - advisor:\n        name: \"GitHubDefects\"\n        capabilities: [DEFECTS]\n";
    out_ += "      summary:\n        start_time: \"" + timestamp(14400 + i % 200) + "\"\n        end_time: \"" +
            timestamp(14402 + i % 200) + "\"\n";
    if (r.below(4) == 0)
      out_ += "        issues:\n        - timestamp: \"" + timestamp(14402 + i % 200) +
              "\"\n          source: \"GitHubDefects\"\n          message: \"Only the first 50 issues of the "
              "repository were read.\"\n          severity: \"HINT\"\n";
    out_ += "      vulnerabilities: []\n      defects:\n";
    for (std::size_t d = 0, n = 1 + r.below(6); d < n; ++d) {
      std::size_t number = 10 + r.below(3000);
      bool closed = r.below(2);
      std::size_t year = 2018 + r.below(6);
      out_ += "      - id: \"" + std::to_string(number) + "\"\n        url: \"https://github.example.org/" + p.name +
              "/issues/" + std::to_string(number) + "\"\n        title: \"" + kTitles[r.below(std::size(kTitles))] +
              "\"\n        state: \"" + (closed ? "CLOSED" : "OPEN") + "\"\n";
      if (r.below(3) == 0) out_ += "        severity: \"major\"\n";
      if (r.below(2))
        out_ +=
            "        description: \"Steps to reproduce:\\n1. Call it with the attached input.\\n2. See the "
            "result.\"\n";
      out_ += "        creation_time: \"" + std::to_string(year) + "-03-14T09:26:53Z\"\n";
      out_ += "        modification_time: \"" + std::to_string(year + 1) + "-01-02T11:00:00Z\"\n";
      if (closed) {
        out_ += "        closing_time: \"" + std::to_string(year + 1) + "-01-02T11:00:00Z\"\n";
        out_ += "        fix_release_version: \"" + std::to_string(1 + r.below(5)) + "." + std::to_string(r.below(10)) +
                ".0\"\n        fix_release_url: \"https://github.example.org/" + p.name + "/releases\"\n";
      }
      out_ += "        labels:\n          bug: \"\"\n";
      if (r.below(3) == 0) out_ += "          \"help wanted\": \"\"\n";
    }
  }

  // --- evaluator run ----------------------------------------------------------------
  //
  // Rule violations of about one package in six (unmapped and copyleft
  // licenses, vulnerabilities), most with multi-line messages and hints, and
  // a few about the repository itself.

  void evaluator_run() {
    out_ += "evaluator:\n";
    out_ += "  start_time: \"" + timestamp(14800) + "\"\n";
    out_ += "  end_time: \"" + timestamp(14830) + "\"\n";
    environment();
    out_ += R"(  violations:
  - rule: "MISSING_CONTRIBUTING_FILE"
    license_sources: []
    severity: "HINT"
    message: "The repository has no CONTRIBUTING.md file."
    how_to_fix: |
      Add a CONTRIBUTING.md file at the root of the repository that explains
      how to contribute, for example:

      * how to report an issue,
      * how to propose a change.
  - rule: "MISSING_README_FILE_LICENSE_SECTION"
    severity: "WARNING"
    message: "The README.md has no section on the license."
    how_to_fix: ""
)";
    for (std::size_t k = 0; k < packages_.size(); ++k)
      for (std::size_t i = 0; i < packages_[k].size(); ++i) {
        const Package& p = packages_[k][i];
        const License& license = kLicenses[i % kLicenseCount];
        if (!license.spdx && i % 3 == 0) {
          out_ += "  - rule: \"UNMAPPED_DECLARED_LICENSE\"\n    pkg: " + dq(p.id) +
                  "\n    license: " + dq(license.declared) +
                  "\n    license_sources:\n    - \"DECLARED\"\n    severity: \"WARNING\"\n" +
                  "    message: \"The declared license '" + license.declared +
                  "' could not be mapped to a valid "
                  "license or parsed as an SPDX expression. The license was found in package '" +
                  p.id + "'.\"\n" +
                  "    how_to_fix: \"Add a declared license mapping to a package curation:\\n\\n```yaml\\n"
                  "curations:\\n  packages:\\n  - id: '" +
                  p.id +
                  "'\\n    curations:\\n"
                  "      declared_license_mapping:\\n        '" +
                  license.declared + "': <SPDX expression>\\n```\\n\"\n";
        } else if (license.spdx && std::string_view(license.spdx).starts_with("LGPL") && i % 20 == 8) {
          out_ += "  - rule: \"COPYLEFT_LIMITED_IN_SOURCE\"\n    pkg: " + dq(p.id) + "\n    license: \"" +
                  license.spdx + "\"\n    license_sources: [DECLARED, DETECTED]\n    severity: \"" +
                  (i % 2 ? "ERROR" : "WARNING") + "\"\n    message: |\n      The license " + license.spdx +
                  " is categorized as copyleft-limited.\n      It was found in package '" + p.id +
                  "'\n      (declared, and detected in its sources).\n" +
                  "    how_to_fix: |\n      Check that the package is linked dynamically only, then add a rule\n"
                  "      violation resolution with the reason DYNAMIC_LINKAGE_EXCEPTION to\n"
                  "      the repository's configuration.\n";
        } else if (vulnerable(k, i)) {
          out_ += "  - rule: \"VULNERABILITY_IN_PACKAGE\"\n    pkg: " + dq(p.id) +
                  "\n    license_sources: []\n    severity: \"WARNING\"\n    message: \"The package '" + p.id +
                  "' has a known vulnerability.\"\n" +
                  "    how_to_fix: >\n      Update the package to a version without the vulnerability,\n"
                  "      or add a vulnerability resolution with the reason it does not apply.\n";
        }
      }
  }

  void labels() { out_ += "labels:\n  job: \"nightly\"\n  branch: main\n  build: 4711\n"; }

  RirShape shape_;
  Rng rng_;
  std::string out_;
  std::vector<std::vector<Package>> packages_;  // per ecosystem
};

}  // namespace

std::string generate_rir_result(const RirShape& shape) { return Generator(shape).run(); }

RirShape rir_shape_for_size(std::size_t bytes) {
  // Trees grow a little faster than the package count: a second probe at a
  // quarter of the first estimate corrects for that.
  RirShape shape;
  for (std::size_t probe_packages : {std::size_t{2000}, std::size_t{0}}) {
    RirShape probe;
    probe.packages = probe_packages ? probe_packages : std::max<std::size_t>(2000, shape.packages / 4);
    double per_package = double(generate_rir_result(probe).size()) / double(probe.packages);
    shape.packages = std::max<std::size_t>(70, static_cast<std::size_t>(double(bytes) / per_package));
  }
  return shape;
}

}  // namespace zavlek::bench
