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
    return Fields{
        Field<&PostgresStorageConfiguration::connection>{"connection", Required},
        Field<&PostgresStorageConfiguration::type>{"type", Defaulted},
    };
  }
};

// One named scan storage: every key of its mapping with its value, kept as
// one free-form object with sorted keys. It declares no keys, so none is
// ever unknown or missing. Written as a map of the object's members: a
// plain dict in Python.
struct ScanStorageConfiguration {
  // Always an object once read.
  JsonValue object;

  static constexpr std::string_view kName = "ScanStorageConfiguration";
  // Storage settings may hold credentials: messages quote none of their values.
  static constexpr bool kRedacted = true;
  static constexpr auto fields() { return Fields{Flattened<&ScanStorageConfiguration::object>{}}; }
};

}  // namespace zavlek::models::rir
