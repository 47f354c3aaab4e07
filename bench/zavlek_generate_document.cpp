// Writes a generated document of about the given size, for the Python
// benchmark (bench/python_bench.py), and prints its entry count and size.
//
//   zavlek_generate_document KIND MEGABYTES PATH
//
// KIND is license-classifications, repository-configuration or rir-result.
// An entry is one category or categorization, one package curation or
// package configuration, or one package of an RIR result (with its share of
// the projects, trees and graphs): the unit the benchmark reports costs per.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "generate.h"
#include "generate_rir.h"

namespace {

struct Kind {
  const char* name;
  // The text of a document of `n` entries.
  std::string (*make)(std::size_t n);
  // The entry count of a document of about `bytes` bytes; by default from
  // the size of a sample.
  std::size_t (*entries_for)(std::size_t bytes) = nullptr;
};

std::string license_classifications(std::size_t n) {
  const std::size_t categories = n < 2000 ? n / 10 + 1 : 200;
  return zavlek::bench::generate_license_classifications(categories, n - categories);
}

std::string repository_configuration(std::size_t n) {
  return zavlek::bench::generate_repository_configuration(n / 2, n - n / 2);
}

std::string rir_result(std::size_t n) {
  zavlek::bench::RirShape shape = zavlek::bench::rir_shape_for_size(0);
  shape.packages = n;
  return zavlek::bench::generate_rir_result(shape);
}

std::size_t rir_result_packages(std::size_t bytes) { return zavlek::bench::rir_shape_for_size(bytes).packages; }

const Kind kKinds[] = {
    {"license-classifications", license_classifications},
    {"repository-configuration", repository_configuration},
    {"rir-result", rir_result, rir_result_packages},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zavlek_generate_document KIND MEGABYTES PATH\n");
    return 2;
  }
  const std::string_view name = argv[1];
  const double megabytes = std::atof(argv[2]);
  for (const Kind& kind : kKinds) {
    if (name != kind.name) continue;
    const auto bytes = static_cast<std::size_t>(megabytes * 1e6);
    std::size_t entries = 0;
    if (kind.entries_for != nullptr) {
      entries = kind.entries_for(bytes);
    } else {
      // The size of a sample gives the entry count of the size asked for.
      constexpr std::size_t kSample = 2000;
      const double per_entry = static_cast<double>(kind.make(kSample).size()) / kSample;
      entries = static_cast<std::size_t>(static_cast<double>(bytes) / per_entry) + 2;
    }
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
