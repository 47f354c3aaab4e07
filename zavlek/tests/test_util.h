#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_document.h"
#include "json/json_writer.h"
#include "models/codec.h"
#include "models/document.h"
#include "models/record.h"
#include "models/rir/documents.h"
#include "reading/read_document.h"
#include "reading/yaml_value.h"

namespace zavlek::testing {

// The whole text of a file, bytes as they are.
inline std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads `text` as one document of T. Returns "" on success, else the error
// text a caller would see.
template <class T>
std::string read_as(std::string_view text, T& out, reading::TextArena& arena) {
  reading::ReadError error;
  if (reading::read_document(text, arena, out, error,
                             [](reading::EventReader& r, T& v) { return models::Codec<T>::read(r, v); }))
    return "";
  return error.display();
}

template <class T>
std::string read_error(std::string_view text) {
  reading::TextArena arena;
  T out{};
  std::string e = read_as(text, out, arena);
  return e.empty() ? "<ok>" : e;
}

// Reads `text` as T, expecting success. The texts of the result stay valid
// until the test program ends.
template <class T>
T value_of(const std::string& text) {
  static std::deque<std::string> texts;
  static std::deque<reading::TextArena> arenas;
  T out{};
  std::string error = read_as(texts.emplace_back(text), out, arenas.emplace_back());
  if (!error.empty()) ADD_FAILURE() << text << ": " << error;
  return out;
}

// A row of a table of cases: a text and what it should give (for reading,
// the error text, or "<ok>").
struct Row {
  std::string text;
  std::string expected;
};

// Reads each row's text as T and compares the outcome with the row's.
template <class T>
void expect_reads(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(read_error<T>(row.text), row.expected);
  }
}

// Reads a node into a buffer first, then interprets it as T: the way
// flattened records and the members of untagged choices are read.
template <class T>
struct BufferedCodec {
  static constexpr std::string_view hint{};
  static bool read(reading::EventReader& r, T& out) {
    reading::Content c;
    return reading::Content::read(r, c) && models::Codec<T>::read_content(r, c, out);
  }
};

// The pretty JSON text of a value.
template <class T>
std::string json_of(const T& v) {
  json::JsonWriter w;
  EXPECT_TRUE(models::write(w, v, models::Codec<T>::hint)) << w.error();
  return w.take();
}

// A record of one field `v` of type T, read by codec C.
template <class T, class C = models::Codec<T>>
struct One {
  T v{};
  static constexpr std::string_view kName = "One";
  static constexpr models::UnknownKeyPolicy kUnknownKeys = models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() { return models::Fields{models::Field<&One::v, C>{"v", models::Defaulted}}; }
};

// Loads `text` as a whole document of Root: "<ok>", or the error text a
// caller would see.
template <class Root>
std::string load_error(const std::string& text) {
  std::string error;
  auto doc = models::load_document<Root>(text, error);
  return doc ? "<ok>" : error;
}

// The pretty JSON text of `text` loaded as a document of Root, expecting
// success (on failure, the error text).
template <class Root>
std::string document_json(const std::string& text) {
  std::string error;
  auto doc = models::load_document<Root>(text, error);
  EXPECT_TRUE(doc) << error;
  if (!doc) return error;
  std::string out;
  EXPECT_TRUE(json::write_json(doc->root, out, error)) << error;
  return out;
}

}  // namespace zavlek::testing
