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

}  // namespace zavlek::bench
