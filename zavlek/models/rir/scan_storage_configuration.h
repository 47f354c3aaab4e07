// Storage settings of a scanner: the PostgreSQL storage of the storage
// selections, and the free-form named scan storages. All of it is data only:
// nothing here opens a database or anything else a setting names.
#pragma once

#include <string_view>

#include "models/enumeration.h"
#include "models/free_form.h"
#include "models/record.h"
#include "models/rir/postgres_connection.h"

namespace zavlek::models::rir {

ZAVLEK_ENUMERATION(StorageType, PACKAGE_BASED, PROVENANCE_BASED);

struct PostgresStorageConfiguration {
  PostgresConnection connection;
  StorageType type = StorageType::PROVENANCE_BASED;

  static constexpr std::string_view kName = "PostgresStorageConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Reject;
  // Storage settings may hold credentials: messages quote none of their values.
  static constexpr bool kRedacted = true;
  static constexpr auto fields() {
    return std::tuple{
        Field<&PostgresStorageConfiguration::connection>{"connection", Required},
        Field<&PostgresStorageConfiguration::type>{"type", Defaulted},
    };
  }
};

// One named scan storage: every key of its mapping with its value, kept as
// one free-form object with sorted keys. It declares no keys, so none is
// ever unknown or missing.
struct ScanStorageConfiguration {
  // Always an object once read.
  JsonValue object;

  static constexpr std::string_view kName = "ScanStorageConfiguration";
  static constexpr UnknownKeyPolicy kUnknownKeys = UnknownKeyPolicy::Collect;
  // Storage settings may hold credentials: messages quote none of their values.
  static constexpr bool kRedacted = true;
  static constexpr auto fields() { return std::tuple<>{}; }

  // Builds the object from the collected pairs, the later of two equal keys
  // winning. Top-level keys are the texts of any scalar; keys of nested
  // mappings must be strings.
  bool read_collected(reading::EventReader& r, CollectedEntries& entries);

  // Written as a map of the object's members: a plain dict in Python.
  template <class W>
  static bool write_map(W& w, const ScanStorageConfiguration& v, std::string_view hint) {
    switch (v.object.kind) {
      case JsonValue::Kind::Object:
        break;
      case JsonValue::Kind::Null:
        return w.begin_map(hint, 0) && w.end_map();
      default:
        return w.fail(not_a_map_message(v.object));
    }
    if (!w.begin_map(hint, v.object.members.size())) return false;
    for (const auto& [key, value] : v.object.members)
      if (!w.key(key) || !Codec<JsonValue>::write(w, value, {})) return false;
    return w.end_map();
  }

  static std::string not_a_map_message(const JsonValue& v);
};

}  // namespace zavlek::models::rir
