// Writes a generated document of about the given size, for the Python
// benchmark (bench/python_bench.py), and prints its entry count and size.
//
//   zavlek_generate KIND MEGABYTES PATH
//
// KIND is license-classifications or repository-configuration. An entry is
// one category or categorization, or one package curation or package
// configuration: the unit the benchmark reports costs per.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "generate.h"

namespace {

struct Kind {
  const char* name;
  // The text of a document of `n` entries.
  std::string (*make)(std::size_t n);
};

std::string license_classifications(std::size_t n) {
  const std::size_t categories = n < 2000 ? n / 10 + 1 : 200;
  return zavlek::bench::generate_license_classifications(categories, n - categories);
}

std::string repository_configuration(std::size_t n) {
  return zavlek::bench::generate_repository_configuration(n / 2, n - n / 2);
}

const Kind kKinds[] = {
    {"license-classifications", license_classifications},
    {"repository-configuration", repository_configuration},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zavlek_generate KIND MEGABYTES PATH\n");
    return 2;
  }
  const std::string_view name = argv[1];
  const double megabytes = std::atof(argv[2]);
  for (const Kind& kind : kKinds) {
    if (name != kind.name) continue;
    // The size of a sample gives the entry count of the size asked for.
    constexpr std::size_t kSample = 2000;
    const double per_entry = static_cast<double>(kind.make(kSample).size()) / kSample;
    const auto entries = static_cast<std::size_t>(megabytes * 1e6 / per_entry) + 2;
    const std::string text = kind.make(entries);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", argv[3]);
      return 1;
    }
    std::printf("%zu %zu\n", entries, text.size());
    return 0;
  }
  std::fprintf(stderr, "unknown kind %s\n", argv[1]);
  return 2;
}
