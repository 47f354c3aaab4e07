// The scanner configuration and its storage settings: defaults, key lists,
// free-form scan storages, and credentials kept as written.
#include "models/rir/scanner_configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scanner_test_util.h"
#include "tests/test_util.h"

namespace zavlek {
namespace {

using namespace models::rir;
using testing::compact_json_of;
using testing::read_error;
using testing::Row;
using testing::value_of;

// The outcome of reading `text` as T: its compact JSON, or the error.
template <class T>
std::string outcome(const std::string& text) {
  std::string error = read_error<T>(text);
  if (error != "<ok>") return error;
  return compact_json_of(value_of<T>(text));
}

const std::string kEmptyConfiguration =
    "{\"skip_concluded\": false,\"skip_excluded\": false,\"include_files_without_findings\": false,\"archive\": null,"
    "\"detected_license_mapping\": {},\"file_list_storage\": null,\"scanners\": null,\"storages\": null,"
    "\"storage_readers\": null,\"storage_writers\": null,\"ignore_patterns\": [],\"provenance_storage\": null}";

TEST(ScannerConfiguration, DefaultsAndErrors) {
  const std::string keys =
      "one of `skip_concluded`, `skip_excluded`, `include_files_without_findings`, `archive`, "
      "`detected_license_mapping`, `file_list_storage`, `scanners`, `storages`, `storage_readers`, "
      "`storage_writers`, `ignore_patterns`, `provenance_storage`";
  for (const Row& row : std::vector<Row>{
           {"", kEmptyConfiguration},
           {"{}", kEmptyConfiguration},
           {"archive:\nfile_list_storage: ~\nscanners: null\nstorages:\nstorage_readers:\nstorage_writers: ~\n"
            "provenance_storage:\nignore_patterns:\ndetected_license_mapping:\n",
            kEmptyConfiguration},
           {"skip_excluded: True\nstorage_readers: []\nstorage_writers: [a, 1, ~]\nignore_patterns: ['**/test/**']\n"
            "detected_license_mapping: {LicenseRef-a: MIT, LicenseRef-a: BSD-3-Clause, 1: 2}\n",
            "{\"skip_concluded\": false,\"skip_excluded\": true,\"include_files_without_findings\": false,"
            "\"archive\": null,\"detected_license_mapping\": {\"LicenseRef-a\": \"BSD-3-Clause\",\"1\": \"2\"},"
            "\"file_list_storage\": null,\"scanners\": null,\"storages\": null,\"storage_readers\": [],"
            "\"storage_writers\": [\"a\",\"1\",\"~\"],\"ignore_patterns\": [\"**/test/**\"],\"provenance_storage\": "
            "null}"},
           // Free-form scanner options keep their YAML types; nested keys sorted, names in input order.
           {"scanners:\n  ScanCode: {timeout: 300, opts: {z: [1.5, .inf], a: ~}}\n  Licensee: x\n  ScanCode: {b: "
            "true}\n",
            "{\"skip_concluded\": false,\"skip_excluded\": false,\"include_files_without_findings\": "
            "false,\"archive\": "
            "null,\"detected_license_mapping\": {},\"file_list_storage\": null,\"scanners\": {\"ScanCode\": {\"b\": "
            "true},\"Licensee\": \"x\"},\"storages\": null,\"storage_readers\": null,\"storage_writers\": null,"
            "\"ignore_patterns\": [],\"provenance_storage\": null}"},
           {"~", "invalid type: unit value, expected struct ScannerConfiguration"},
           {"[]", "invalid type: sequence, expected struct ScannerConfiguration"},
           {"\nskip_excluded:\n", "skip_excluded: invalid type: unit value, expected a boolean at line 2 column 15"},
           {"\nskip_excluded: ~\n", "skip_excluded: invalid type: unit value, expected a boolean at line 2 column 16"},
           {"\nskip_excluded: 'true'\n",
            "skip_excluded: invalid type: string \"true\", expected a boolean at line 2 column 16"},
           {"\nskip_excluded: yes\n",
            "skip_excluded: invalid type: string \"yes\", expected a boolean at line 2 column "
            "16"},
           {"\nskip_concluded: true\nskip_concluded: [\n", "duplicate field `skip_concluded` at line 2 column 1"},
           {"\nscanners: {}\nscanners: {}\n", "duplicate field `scanners` at line 2 column 1"},
           {"\nscanner: {}\n", "unknown field `scanner`, expected " + keys + " at line 2 column 1"},
           {"\n[a]: 1\n", "invalid type: sequence, expected field identifier at line 2 column 1"},
           {"\nignore_patterns: ~\n",
            "ignore_patterns: invalid type: unit value, expected a sequence at line 2 column "
            "18"},
           {"\ndetected_license_mapping: ~\n",
            "detected_license_mapping: invalid type: unit value, expected a map at line 2 column 27"},
           {"\nscanners: [a]\n", "scanners: invalid type: sequence, expected a map at line 2 column 11"},
           {"\nscanners: {a: !x 1}\n",
            "scanners.a: invalid type: enum, expected any valid JSON value at line 2 column 15"},
           {"\nstorage_readers: {}\n", "storage_readers: invalid type: map, expected a sequence at line 2 column 18"},
       }) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(outcome<ScannerConfiguration>(row.text), row.expected);
  }
}

TEST(StorageSelection, DefaultsAndErrors) {
  for (const Row& row : std::vector<Row>{
           {"archive: {}", "{\"enabled\": true,\"file_storage\": null,\"postgres_storage\": null}"},
           {"archive: {enabled: false, file_storage: {}}",
            "{\"enabled\": false,\"file_storage\": {\"http_file_storage\": null,\"local_file_storage\": null,"
            "\"s3_file_storage\": null},\"postgres_storage\": null}"},
           {"archive: {postgres_storage: }", "{\"enabled\": true,\"file_storage\": null,\"postgres_storage\": null}"},
           {"archive: []",
            "archive: invalid type: sequence, expected struct FileArchiverConfiguration at line 1 column "
            "10"},
           {"archive: {enabled: ~}",
            "archive.enabled: invalid type: unit value, expected a boolean at line 1 column "
            "20"},
           {"archive: {enabled: yes}",
            "archive.enabled: invalid type: string \"yes\", expected a boolean at line 1 column 20"},
           {"archive: {enabled: 'true'}",
            "archive.enabled: invalid type: string \"true\", expected a boolean at line 1 column 20"},
           {"archive: {file_storage: ~, file_storage: {}}",
            "archive: duplicate field `file_storage` at line 1 column 10"},
           {"archive: {files: x}",
            "archive: unknown field `files`, expected one of `enabled`, `file_storage`, `postgres_storage` at line 1 "
            "column 11"},
           {"archive: {postgres_storage: {}}",
            "archive.postgres_storage: missing field `connection` at line 1 column "
            "29"},
           {"archive: {file_storage: ''}",
            "archive.file_storage: invalid type: string <redacted>, expected struct FileStorageConfiguration at line 1 "
            "column 25"},
           {"archive: {file_storage: {local: x}}",
            "archive.file_storage: unknown field `local`, expected one of `http_file_storage`, `local_file_storage`, "
            "`s3_file_storage` at line 1 column 26"},
           {"file_list_storage: {}", "{\"file_storage\": null,\"postgres_storage\": null}"},
           {"file_list_storage: {enabled: true}",
            "file_list_storage: unknown field `enabled`, expected `file_storage` or `postgres_storage` at line 1 "
            "column 21"},
           {"file_list_storage: 5",
            "file_list_storage: invalid type: integer <redacted>, expected struct FileListStorageConfiguration at line "
            "1 "
            "column 20"},
           {"provenance_storage: {file_storage: {local_file_storage: {directory: d}}}",
            "{\"file_storage\": {\"http_file_storage\": null,\"local_file_storage\": {\"directory\": \"d\","
            "\"compression\": true},\"s3_file_storage\": null},\"postgres_storage\": null}"},
           {"provenance_storage: [x]",
            "provenance_storage: invalid type: sequence, expected struct ProvenanceStorageConfiguration at line 1 "
            "column 21"},
       }) {
    SCOPED_TRACE(row.text);
    std::string error = read_error<ScannerConfiguration>(row.text);
    if (error != "<ok>") {
      EXPECT_EQ(error, row.expected);
      continue;
    }
    auto config = value_of<ScannerConfiguration>(row.text);
    std::string json = config.archive             ? compact_json_of(*config.archive)
                       : config.file_list_storage ? compact_json_of(*config.file_list_storage)
                                                  : compact_json_of(*config.provenance_storage);
    EXPECT_EQ(json, row.expected);
  }
  // The two storage records share their keys, not their names.
  auto config = value_of<ScannerConfiguration>(
      "file_list_storage: {file_storage: {http_file_storage: {url: u}}}\n"
      "provenance_storage: {file_storage: {http_file_storage: {url: u}}}\n");
  EXPECT_EQ(compact_json_of(*config.file_list_storage), compact_json_of(*config.provenance_storage));
}

TEST(FileStorageBackends, DefaultsAndErrors) {
  for (const Row& row : std::vector<Row>{
           {"local_file_storage: {directory: files}",
            "{\"http_file_storage\": null,\"local_file_storage\": {\"directory\": \"files\",\"compression\": true},"
            "\"s3_file_storage\": null}"},
           {"local_file_storage:\nhttp_file_storage: ~",
            "{\"http_file_storage\": null,\"local_file_storage\": null,\"s3_file_storage\": null}"},
           {"local_file_storage: {directory: ~, compression: false}\ns3_file_storage: {bucket_name: 123}",
            "{\"http_file_storage\": null,\"local_file_storage\": {\"directory\": \"~\",\"compression\": false},"
            "\"s3_file_storage\": {\"access_key_id\": null,\"aws_region\": null,\"bucket_name\": \"123\","
            "\"compression\": false,\"custom_endpoint\": null,\"path_style_access\": false,\"secret_access_key\": "
            "null}}"},
           {"http_file_storage: {url: u}",
            "{\"http_file_storage\": {\"url\": \"u\",\"query\": \"\",\"headers\": {}},\"local_file_storage\": null,"
            "\"s3_file_storage\": null}"},
           // Credentials are held and written exactly as read.
           {"http_file_storage: {url: u, query: '?a=1', headers: {Authorization: Bearer s3cr3t, X: 1, X: ~, Y: }}",
            "{\"http_file_storage\": {\"url\": \"u\",\"query\": \"?a=1\",\"headers\": {\"Authorization\": \"Bearer "
            "s3cr3t\",\"X\": \"~\",\"Y\": \"\"}},\"local_file_storage\": null,\"s3_file_storage\": null}"},
           {"s3_file_storage: {access_key_id: AKIA ID, aws_region: ~, bucket_name: b, compression: true, "
            "custom_endpoint: 'https://minio', path_style_access: true, secret_access_key: \" s3cr3t\\n\"}",
            "{\"http_file_storage\": null,\"local_file_storage\": null,\"s3_file_storage\": {\"access_key_id\": "
            "\"AKIA ID\",\"aws_region\": null,\"bucket_name\": \"b\",\"compression\": true,\"custom_endpoint\": "
            "\"https://minio\",\"path_style_access\": true,\"secret_access_key\": \" s3cr3t\\n\"}}"},
           {"\nlocal_file_storage: {}", "local_file_storage: missing field `directory` at line 2 column 21"},
           {"\ns3_file_storage: {}", "s3_file_storage: missing field `bucket_name` at line 2 column 18"},
           {"\nhttp_file_storage: {}", "http_file_storage: missing field `url` at line 2 column 20"},
           {"\nlocal_file_storage: {directory: d, directory: e}",
            "local_file_storage: duplicate field `directory` at line 2 column 21"},
           {"\nlocal_file_storage: {directory: d, compress: true}",
            "local_file_storage: unknown field `compress`, expected `directory` or `compression` at line 2 column 36"},
           {"\nlocal_file_storage: {directory: d, compression: ~}",
            "local_file_storage.compression: invalid type: unit value, expected a boolean at line 2 column 49"},
           {"\nlocal_file_storage: [d]",
            "local_file_storage: invalid type: sequence, expected struct LocalFileStorageConfiguration at line 2 "
            "column 21"},
           {"\nhttp_file_storage: {url: u, headers: ~}",
            "http_file_storage.headers: invalid type: unit value, expected a map at line 2 column 38"},
           {"\nhttp_file_storage: {url: u, headers: {a: [b]}}",
            "http_file_storage.headers.a: invalid type: sequence, expected a string at line 2 column 42"},
           {"\nhttp_file_storage: {url: [u]}",
            "http_file_storage.url: invalid type: sequence, expected a string at line 2 column 26"},
           {"\nhttp_file_storage: {url: u, method: GET}",
            "http_file_storage: unknown field `method`, expected one of `url`, `query`, `headers` at line 2 column 29"},
           {"\ns3_file_storage: {bucket_name: b, compression: 'false'}",
            "s3_file_storage.compression: invalid type: string <redacted>, expected a boolean at line 2 column 48"},
           {"\ns3_file_storage: {bucket_name: b, region: r}",
            "s3_file_storage: unknown field `region`, expected one of `access_key_id`, `aws_region`, `bucket_name`, "
            "`compression`, `custom_endpoint`, `path_style_access`, `secret_access_key` at line 2 column 35"},
           {"\ns3_file_storage: {bucket_name: b, secret_access_key: {a: b}}",
            "s3_file_storage.secret_access_key: invalid type: map, expected a string at line 2 column 54"},
           {"\ns3_file_storage: 5",
            "s3_file_storage: invalid type: integer <redacted>, expected struct S3FileStorageConfiguration at line 2 "
            "column "
            "18"},
       }) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(outcome<FileStorageConfiguration>(row.text), row.expected);
  }
}

TEST(PostgresStorage, DefaultsAndErrors) {
  const std::string all_keys =
      "one of `url`, `schema`, `username`, `password`, `sslmode`, `sslcert`, `sslkey`, `sslrootcert`, "
      "`connection_timeout`, `idle_timeout`, `keepalive_time`, `max_lifetime`, `maximum_pool_size`, `minimum_idle`";
  // On the mapping's second line when `line` is "\n".
  auto connection = [](const std::string& fields, const std::string& line = "") {
    return line + "connection: {url: 'jdbc:postgresql://db/x', " + fields + "}";
  };
  auto with_type = [](const std::string& name) {
    return "{\"connection\": {\"url\": \"jdbc:postgresql://db/x\",\"schema\": \"public\",\"username\": \"u\","
           "\"password\": \"\",\"sslmode\": \"verify-full\",\"sslcert\": null,\"sslkey\": null,\"sslrootcert\": "
           "null,\"connection_timeout\": null,\"idle_timeout\": null,\"keepalive_time\": null,\"max_lifetime\": null,"
           "\"maximum_pool_size\": null,\"minimum_idle\": null},\"type\": \"" +
           name + "\"}";
  };
  const std::string defaults_json = with_type("PROVENANCE_BASED");
  for (const Row& row : std::vector<Row>{
           {connection("username: u"), defaults_json},
           {connection("username: u") + "\ntype: 2", defaults_json},
           {connection("username: u") + "\ntype: 1", with_type("PACKAGE_BASED")},
           {connection("username: u") + "\ntype: PACKAGE_BASED", with_type("PACKAGE_BASED")},
           // Credentials and settings exactly as written; only absent keys take defaults.
           {connection("username: 12, password: ~, schema: , sslmode: disable, sslcert: ~, sslkey: '', sslrootcert: "
                       "r, connection_timeout: 0, idle_timeout: 0x10, keepalive_time: -5, max_lifetime: "
                       "9223372036854775807, maximum_pool_size: -1, minimum_idle: -9223372036854775808"),
            "{\"connection\": {\"url\": \"jdbc:postgresql://db/x\",\"schema\": \"\",\"username\": \"12\","
            "\"password\": \"~\",\"sslmode\": \"disable\",\"sslcert\": null,\"sslkey\": \"\",\"sslrootcert\": \"r\","
            "\"connection_timeout\": 0,\"idle_timeout\": 16,\"keepalive_time\": -5,\"max_lifetime\": "
            "9223372036854775807,\"maximum_pool_size\": -1,\"minimum_idle\": -9223372036854775808},\"type\": "
            "\"PROVENANCE_BASED\"}"},
           {connection("username: u, password: 'p@ss: \"w\"'"),
            "{\"connection\": {\"url\": \"jdbc:postgresql://db/x\",\"schema\": \"public\",\"username\": \"u\","
            "\"password\": \"p@ss: \\\"w\\\"\",\"sslmode\": \"verify-full\",\"sslcert\": null,\"sslkey\": null,"
            "\"sslrootcert\": null,\"connection_timeout\": null,\"idle_timeout\": null,\"keepalive_time\": null,"
            "\"max_lifetime\": null,\"maximum_pool_size\": null,\"minimum_idle\": null},\"type\": "
            "\"PROVENANCE_BASED\"}"},
           // The kind: by exact name or code, else an error at the holding mapping that, in a storage
           // setting, shows no value.
           {connection("username: u", "\n") + "\ntype: package_based",
            "invalid StorageType value: <redacted> at "
            "line 2 column 1"},
           {connection("username: u", "\n") + "\ntype: 0", "invalid StorageType value: <redacted> at line 2 column 1"},
           {connection("username: u", "\n") + "\ntype: 3", "invalid StorageType value: <redacted> at line 2 column 1"},
           {connection("username: u", "\n") + "\ntype: -1", "invalid StorageType value: <redacted> at line 2 column 1"},
           {connection("username: u", "\n") + "\ntype: 2.0",
            "invalid StorageType value: <redacted> at line 2 column 1"},
           {connection("username: u", "\n") + "\ntype: '2'",
            "invalid StorageType value: <redacted> at line 2 column 1"},
           {connection("username: u", "\n") + "\ntype: ~", "invalid StorageType value: Null at line 2 column 1"},
           {connection("username: u", "\n") + "\ntype:", "invalid StorageType value: Null at line 2 column 1"},
           {"\ntype: 1\n", "missing field `connection` at line 2 column 1"},
           {"{}", "missing field `connection`"},
           {"\nconnection:\n", "connection: missing field `url` at line 2 column 12"},
           {"\nconnection: {}\n", "connection: missing field `url` at line 2 column 13"},
           {"\nconnection: ~\n",
            "connection: invalid type: unit value, expected struct PostgresConnection at line 2 "
            "column 13"},
           {"\nconnection: {password: p}\n", "connection: missing field `url` at line 2 column 13"},
           {"\nconnection: {url: x}\n", "connection: missing field `username` at line 2 column 13"},
           {connection("username: u, username: v", "\n"), "connection: duplicate field `username` at line 2 column 13"},
           {connection("username: u", "\n") + "\nconnection: {}", "duplicate field `connection` at line 2 column 1"},
           {connection("username: u", "\n") + "\nkind: x",
            "unknown field `kind`, expected `connection` or `type` at line 3 column 1"},
           {connection("username: u, user: u", "\n"),
            "connection: unknown field `user`, expected " + all_keys + " at line 2 column 58"},
           {connection("username: u, idle_timeout: 1.5", "\n"),
            "connection.idle_timeout: invalid type: floating point <redacted>, expected i64 at line 2 column 72"},
           {connection("username: u, idle_timeout: '15'", "\n"),
            "connection.idle_timeout: invalid type: string <redacted>, expected i64 at line 2 column 72"},
           {connection("username: u, idle_timeout: true", "\n"),
            "connection.idle_timeout: invalid type: boolean <redacted>, expected i64 at line 2 column 72"},
           {connection("username: u, idle_timeout: 9223372036854775808", "\n"),
            "connection.idle_timeout: invalid type: integer <redacted>, expected i64 at line 2 column 72"},
           {connection("username: [u]", "\n"),
            "connection.username: invalid type: sequence, expected a string at line 2 column 55"},
       }) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(outcome<PostgresStorageConfiguration>(row.text), row.expected);
  }
}

// A scanner configuration's `storages`, and the JSON of its entries.
std::string storages_outcome(const std::string& value) {
  std::string text = "\nstorages: " + value + "\n";
  std::string error = read_error<ScannerConfiguration>(text);
  if (error != "<ok>") return error;
  auto config = value_of<ScannerConfiguration>(text);
  return config.storages ? compact_json_of(*config.storages) : "none";
}

TEST(ScanStorageConfiguration, FreeFormEntries) {
  for (const Row& row : std::vector<Row>{
           {"", "none"},
           {"~", "none"},
           {"{}", "{}"},
           {"{s: {b: 1, a: x}}", "{\"s\": {\"a\": \"x\",\"b\": 1}}"},
           {"{s: }", "{\"s\": {}}"},
           {"{s: {}}", "{\"s\": {}}"},
           // A name given twice keeps the later entry.
           {"{s: {a: 1}, t: {}, s: {b: 2}}", "{\"s\": {\"b\": 2},\"t\": {}}"},
           // Within an entry, the later of two equal keys wins, at every level.
           {"{s: {a: 1, a: 2, n: {k: 1, k: 2}}}", "{\"s\": {\"a\": 2,\"n\": {\"k\": 2}}}"},
           // Top-level keys are the texts of any scalar.
           {"{s: {1: a, true: b, ~: c, '': d, !!str x: e}}",
            "{\"s\": {\"\": \"d\",\"1\": \"a\",\"true\": \"b\",\"x\": \"e\",\"~\": \"c\"}}"},
           // Values keep their YAML types; non-finite floats become null.
           {"{s: {f: 1.0, i: 1, n: -1, q: '1', b: true, z: ~, inf: .inf, nan: .nan, l: [1, [x]], big: "
            "18446744073709551615}}",
            "{\"s\": {\"b\": true,\"big\": 18446744073709551615,\"f\": 1.0,\"i\": 1,\"inf\": null,\"l\": [1,[\"x\"]],"
            "\"n\": -1,\"nan\": null,\"q\": \"1\",\"z\": null}}"},
           {"{s: {type: PROVENANCE_BASED, password: hunter2, nested: {'1': quoted}}}",
            "{\"s\": {\"nested\": {\"1\": \"quoted\"},\"password\": \"hunter2\",\"type\": \"PROVENANCE_BASED\"}}"},
           // Nested keys must be strings; the error is placed at the entry.
           {"{s: {n: {1: x}}}",
            "storages.s: invalid type: integer <redacted>, expected a string key at line 2 column 15"},
           {"{s: {n: {a: x, true: y}}}",
            "storages.s: invalid type: boolean <redacted>, expected a string at line 2 column 15"},
           {"\n  s:\n    n: {a: {~: x}}",
            "storages.s: invalid type: unit value, expected a string key at line 4 column 5"},
           {"{s: ~}",
            "storages.s: invalid type: unit value, expected struct ScanStorageConfiguration at line 2 column "
            "15"},
           {"{s: [a]}",
            "storages.s: invalid type: sequence, expected struct ScanStorageConfiguration at line 2 column "
            "15"},
           {"{s: x}",
            "storages.s: invalid type: string <redacted>, expected struct ScanStorageConfiguration at line 2 "
            "column 15"},
           {"{s: {[a]: x}}", "storages.s: invalid type: sequence, expected field identifier at line 2 column 16"},
           {"{s: {x: !custom v}}",
            "storages.s.x: untagged and internally tagged enums do not support enum input at line 2 column 19"},
           {"[s]", "storages: invalid type: sequence, expected a map at line 2 column 11"},
           {"x", "storages: invalid type: string <redacted>, expected a map at line 2 column 11"},
       }) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(storages_outcome(row.text), row.expected);
  }
}

// A storage's settings are part of its value, and so of the scanner
// configuration's: equal settings in any key order are equal, any
// difference is not.
TEST(ScanStorageConfiguration, EqualityAndHash) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  for (const Case& c : std::vector<Case>{
           {"{s: {a: 1, b: x}}", "{s: {b: x, a: 1}}", true},
           {"{s: {a: 1, a: 2}}", "{s: {a: 2}}", true},
           {"{s: }", "{s: {}}", true},
           {"{s: {a: 1}}", "{s: {a: 2}}", false},
           {"{s: {a: 1}}", "{s: {a: '1'}}", false},
           {"{s: {a: 1}}", "{s: {a: 1, b: ~}}", false},
           {"{s: {a: 1}}", "{s: {b: 1}}", false},
           {"{s: {n: {k: [1, x]}}}", "{s: {n: {k: [1, y]}}}", false},
           {"{s: {a: 1}}", "{s: {}}", false},
       }) {
    SCOPED_TRACE(c.a + " / " + c.b);
    auto x = value_of<ScannerConfiguration>("storages: " + c.a);
    auto y = value_of<ScannerConfiguration>("storages: " + c.b);
    ASSERT_TRUE(x.storages && y.storages);
    const ScanStorageConfiguration* sx = x.storages->find("s");
    const ScanStorageConfiguration* sy = y.storages->find("s");
    ASSERT_TRUE(sx && sy);
    EXPECT_EQ(models::value_equal(*sx, *sy), c.equal);
    EXPECT_EQ(models::value_equal(x, y), c.equal);
    if (c.equal) {
      EXPECT_EQ(models::value_hash(*sx), models::value_hash(*sy));
      EXPECT_EQ(models::value_hash(x), models::value_hash(y));
    } else {
      EXPECT_NE(models::value_hash(*sx), models::value_hash(*sy));
      EXPECT_NE(models::value_hash(x), models::value_hash(y));
    }
  }
}

// Inside the storage settings a message shows a placeholder where it would
// quote a value: the value may be a credential, and messages end up in logs.
// The key path, the kind of value, the expectation and the position stay.
TEST(StorageMessages, QuoteNoValues) {
  for (const Row& row : std::vector<Row>{
           // A mis-indented `type` holds the whole connection.
           {"file_list_storage:\n  postgres_storage:\n    type:\n      connection: {url: 'jdbc:postgresql://db/x', "
            "username: scanner, password: hunter2}\n",
            "file_list_storage.postgres_storage: invalid StorageType value: <redacted> at line 3 column 5"},
           {"provenance_storage:\n  postgres_storage:\n    type: hunter2\n    connection: {url: u, username: n}\n",
            "provenance_storage.postgres_storage: invalid StorageType value: <redacted> at line 3 column 5"},
           {"archive:\n  postgres_storage:\n    type: {hunter2: 1, hunter2: 2}\n",
            "archive.postgres_storage.type: duplicate entry with key <redacted> at line 3 column 11"},
           // Numbers wider than the field, in a connection and in a free-form storage entry.
           {"file_list_storage:\n  postgres_storage:\n    connection: {url: u, username: n, maximum_pool_size: "
            "123456789012345678901234567890}\n",
            "file_list_storage.postgres_storage.connection.maximum_pool_size: invalid type: integer <redacted> as "
            "u128, expected i64 at line 3 column 58"},
           {"storages:\n  s: {password: 123456789012345678901234567890}\n",
            "storages.s.password: invalid type: integer <redacted> as u128, expected any value at line 2 column 17"},
           {"storages:\n  s: {password: -123456789012345678901234567890}\n",
            "storages.s.password: invalid type: integer <redacted> as i128, expected any value at line 2 column 17"},
           // A core tag that the text does not fit.
           {"storages:\n  s: {password: !!int hunter2}\n",
            "storages.s.password: invalid value: string <redacted>, expected an integer at line 2 column 17"},
           {"file_list_storage:\n  file_storage:\n    s3_file_storage: {bucket_name: b, secret_access_key: !!null "
            "hunter2}\n",
            "file_list_storage.file_storage.s3_file_storage.secret_access_key: invalid value: string <redacted>, "
            "expected null at line 3 column 58"},
           // At the holder's key, and for a whole storage value of the wrong kind.
           {"file_list_storage: !!null hunter2\n",
            "file_list_storage: invalid value: string <redacted>, expected null at line 1 column 20"},
           {"storages: hunter2\n", "storages: invalid type: string <redacted>, expected a map at line 1 column 11"},
           {"storages: {s: hunter2}\n",
            "storages.s: invalid type: string <redacted>, expected struct ScanStorageConfiguration at line 1 column "
            "15"},
           {"storages: {s: {n: {hunter2: 1, true: 2}}}\n",
            "storages.s: invalid type: boolean <redacted>, expected a string at line 1 column 15"},
           {"archive: {file_storage: {local_file_storage: {directory: d, compression: hunter2}}}\n",
            "archive.file_storage.local_file_storage.compression: invalid type: string <redacted>, expected a boolean "
            "at line 1 column 74"},
       }) {
    SCOPED_TRACE(row.text);
    std::string error = read_error<ScannerConfiguration>(row.text);
    EXPECT_EQ(error, row.expected);
    EXPECT_EQ(error.find("hunter2"), std::string::npos);
  }
  // Outside the storage settings values are quoted as ever, and an unknown
  // key is named even inside them.
  EXPECT_EQ(read_error<ScannerConfiguration>("archive: {enabled: hunter2}"),
            "archive.enabled: invalid type: string \"hunter2\", expected a boolean at line 1 column 20");
  EXPECT_EQ(read_error<ScannerConfiguration>("archive: {postgres_storage: {connection: {url: u, usr: n}}}"),
            "archive.postgres_storage.connection: unknown field `usr`, expected one of `url`, `schema`, `username`, "
            "`password`, `sslmode`, `sslcert`, `sslkey`, `sslrootcert`, `connection_timeout`, `idle_timeout`, "
            "`keepalive_time`, `max_lifetime`, `maximum_pool_size`, `minimum_idle` at line 1 column 51");
}

}  // namespace
}  // namespace zavlek
