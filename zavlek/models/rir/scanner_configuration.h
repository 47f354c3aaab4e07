// The configuration a scanner run was made with. Held and written only: no
// switch, pattern or storage named here is acted on.
#pragma once

#include <optional>
#include <vector>

#include "models/free_form.h"
#include "models/record.h"
#include "models/rir/file_archiver_configuration.h"
#include "models/rir/file_list_storage_configuration.h"
#include "models/rir/provenance_storage_configuration.h"
#include "models/rir/scan_storage_configuration.h"

namespace zavlek::models::rir {

struct ScannerConfiguration {
  bool skip_concluded = false;
  bool skip_excluded = false;
  bool include_files_without_findings = false;
  std::optional<FileArchiverConfiguration> archive;
  OrderedMap<Text, Text> detected_license_mapping;
  std::optional<FileListStorageConfiguration> file_list_storage;
  // Per scanner name, free-form options.
  std::optional<OrderedMap<Text, JsonValue>> scanners;
  std::optional<OrderedMap<Text, ScanStorageConfiguration>> storages;
  std::optional<std::vector<Text>> storage_readers;
  std::optional<std::vector<Text>> storage_writers;
  std::vector<Text> ignore_patterns;
  std::optional<ProvenanceStorageConfiguration> provenance_storage;

  static constexpr std::string_view kName = "ScannerConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return Fields{
        Field<&ScannerConfiguration::skip_concluded>{"skip_concluded", Defaulted},
        Field<&ScannerConfiguration::skip_excluded>{"skip_excluded", Defaulted},
        Field<&ScannerConfiguration::include_files_without_findings>{"include_files_without_findings", Defaulted},
        Field<&ScannerConfiguration::archive>{"archive", Optional},
        Field<&ScannerConfiguration::detected_license_mapping>{"detected_license_mapping", Defaulted},
        Field<&ScannerConfiguration::file_list_storage>{"file_list_storage", Optional},
        Field<&ScannerConfiguration::scanners>{"scanners", Optional},
        Field<&ScannerConfiguration::storages>{"storages", Optional},
        Field<&ScannerConfiguration::storage_readers>{"storage_readers", Optional},
        Field<&ScannerConfiguration::storage_writers>{"storage_writers", Optional},
        Field<&ScannerConfiguration::ignore_patterns>{"ignore_patterns", Defaulted},
        Field<&ScannerConfiguration::provenance_storage>{"provenance_storage", Optional},
    };
  }
};

}  // namespace zavlek::models::rir
