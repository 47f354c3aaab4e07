// The generators write the key names of the documents they make by hand.
// Every key they write must be one a document of its kind reads: records
// that pass unknown keys over (the result's root, its runs, version-control
// infos and others) would otherwise let a misspelt key go unnoticed, and the
// benchmarks would measure less than they claim. A key the document reads is
// a member name of its JSON text, whose records write every key they have.
#include "generate.h"

#include <gtest/gtest.h>
#include <yaml.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generate_rir.h"
#include "json/json_document.h"
#include "models/document.h"
#include "models/rir/license_classifications.h"
#include "models/rir/repository_configuration.h"
#include "models/rir/rir_result.h"

namespace zavlek::bench {
namespace {

// The scalars that stand as keys of a mapping anywhere in `text`.
std::set<std::string> mapping_keys(std::string_view text) {
  struct Level {
    bool mapping;
    bool at_key;
  };
  std::set<std::string> keys;
  std::vector<Level> levels;
  yaml_parser_t parser;
  yaml_parser_initialize(&parser);
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  // A node ends: the mapping holding it expects a key next if it was a
  // value, and a value if it was a key.
  const auto node_done = [&] {
    if (!levels.empty() && levels.back().mapping) levels.back().at_key = !levels.back().at_key;
  };
  for (bool done = false; !done;) {
    yaml_event_t event;
    if (!yaml_parser_parse(&parser, &event)) {
      ADD_FAILURE() << "not YAML: " << (parser.problem ? parser.problem : "");
      break;
    }
    switch (event.type) {
      case YAML_SCALAR_EVENT:
        if (!levels.empty() && levels.back().mapping && levels.back().at_key)
          keys.emplace(reinterpret_cast<const char*>(event.data.scalar.value), event.data.scalar.length);
        node_done();
        break;
      case YAML_ALIAS_EVENT:
        node_done();
        break;
      case YAML_SEQUENCE_START_EVENT:
        levels.push_back({false, false});
        break;
      case YAML_MAPPING_START_EVENT:
        levels.push_back({true, true});
        break;
      case YAML_SEQUENCE_END_EVENT:
      case YAML_MAPPING_END_EVENT:
        levels.pop_back();
        node_done();
        break;
      case YAML_STREAM_END_EVENT:
        done = true;
        break;
      default:
        break;
    }
    yaml_event_delete(&event);
  }
  yaml_parser_delete(&parser);
  return keys;
}

// `text` loads as a document of Root, and every key it writes is a member
// name of the document's JSON text.
template <class Root>
void expect_keys_read(const std::string& text) {
  std::string error;
  auto doc = models::load_document<Root>(text, error);
  ASSERT_TRUE(doc) << error;
  std::string json;
  ASSERT_TRUE(json::write_json(doc->root, json, error)) << error;
  const std::set<std::string> read = mapping_keys(json);
  std::vector<std::string> unread;
  for (const std::string& key : mapping_keys(text))
    if (!read.contains(key)) unread.push_back(key);
  EXPECT_TRUE(unread.empty()) << "keys the document does not read: " << ::testing::PrintToString(unread);
}

TEST(GeneratedDocuments, EveryKeyIsRead) {
  expect_keys_read<models::rir::LicenseClassifications>(generate_license_classifications(20, 200));
  expect_keys_read<models::rir::RepositoryConfiguration>(generate_repository_configuration(20, 20));
  expect_keys_read<models::rir::RirResult>(generate_rir_result(rir_shape_for_size(0)));
}

// The check itself: a key no record reads is found wherever it stands.
TEST(GeneratedDocuments, FindsKeysOfEveryPlace) {
  EXPECT_EQ(mapping_keys("a: {b: [c, {d: e}], ? [f]: g}\n? h\n: &x {i: j}\nk: *x\n"),
            (std::set<std::string>{"a", "b", "d", "h", "i", "k"}));
}

}  // namespace
}  // namespace zavlek::bench
