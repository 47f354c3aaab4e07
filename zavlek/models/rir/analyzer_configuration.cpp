#include "models/rir/analyzer_configuration.h"

namespace zavlek::models::rir {

std::vector<Text> default_enabled_package_managers() {
  return {"Bazel",     "Bower",    "Bundler", "Cargo",     "Carthage",
          "CocoaPods", "Composer", "Conan",   "GoMod",     "GradleInspector",
          "Maven",     "NPM",      "NuGet",   "PIP",       "Pipenv",
          "PNPM",      "Poetry",   "Pub",     "SBT",       "SpdxDocumentFile",
          "Stack",     "SwiftPM",  "Tycho",   "Unmanaged", "Yarn",
          "Yarn2"};
}

}  // namespace zavlek::models::rir
