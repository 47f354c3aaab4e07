// Every document kind, for the checks that run over all of them: the round
// trip of the test and sample documents, and the fuzz target. A new kind is
// its header and one entry in `DocumentKinds`; its test documents go into
// tests/documents/<directory>/ (those whose JSON text cannot carry every
// value back, such as non-finite floats, into a subfolder, out of the way
// of tests that expect it to), and samples in examples/ whose file name
// starts with <directory>, in either spelling (license_classifications or
// license-classifications), count as its own (see `kind_directory`).
#pragma once

#include <cstddef>
#include <string>
#include <tuple>

#include "models/rir/documents.h"
#include "models/rir/license_classifications.h"
#include "models/rir/repository_configuration.h"
#include "models/rir/rir_result.h"

namespace zavlek::testing {

using DocumentKinds =
    std::tuple<models::rir::LicenseClassifications, models::rir::RepositoryConfiguration, models::rir::RirResult>;

// The kind's name in lower case with '_' before each inner capital, like its
// source module: "LicenseClassifications" gives "license_classifications".
template <class Root>
std::string kind_directory() {
  std::string out;
  for (char c : Root::kName) {
    if (c >= 'A' && c <= 'Z') {
      if (!out.empty()) out += '_';
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c;
    }
  }
  return out;
}

// Calls `f.template operator()<Root>()` for every kind, in list order.
template <class F>
void for_each_kind(F&& f) {
  [&]<class... Root>(std::tuple<Root...>*) {
    (f.template operator()<Root>(), ...);
  }(static_cast<DocumentKinds*>(nullptr));
}

inline constexpr std::size_t kDocumentKindCount = std::tuple_size_v<DocumentKinds>;

}  // namespace zavlek::testing
