// libFuzzer target for the YAML reading layer and the document readers. Any
// input either loads or fails with a reading error: never a crash, a
// sanitizer report, a hang or unbounded memory. The input is read
// - as every document kind (tests/document_kinds.h): what loads survives the
//   round trip through its JSON text (tests/round_trip.h); license
//   classifications are also read from a buffered node, which must agree
//   with direct reading;
// - as a free-form value, directly and from a buffered node: the two agree
//   when both succeed, and the value comes back from its JSON text;
// - as a generic YAML value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/json_writer.h"
#include "models/codec.h"
#include "models/free_form.h"
#include "reading/content.h"
#include "reading/json_value.h"
#include "reading/read_document.h"
#include "reading/yaml_value.h"
#include "tests/document_kinds.h"
#include "tests/round_trip.h"

namespace {

using namespace zavlek;

[[noreturn]] void fail(std::string_view what, std::string_view kind, std::string_view detail) {
  std::fprintf(stderr, "%.*s (%.*s)\n%.*s\n", static_cast<int>(what.size()), what.data(), static_cast<int>(kind.size()),
               kind.data(), static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Reads `text` as one document whose root `read` reads. A failure must say
// why.
template <class T, class Read>
bool read_root(std::string_view text, reading::TextArena& arena, T& out, Read&& read, std::string_view what) {
  reading::ReadError error;
  if (reading::read_document(text, arena, out, error, read)) return true;
  if (error.display().empty()) fail("a reading error without a message", what, "");
  return false;
}

template <class T>
std::string json_of(const T& value, std::string_view what) {
  json::JsonWriter w;
  if (!models::write(w, value, models::Codec<T>::hint)) fail("writing JSON failed", what, w.error());
  return w.take();
}

template <class Root>
bool read_directly(std::string_view text, reading::TextArena& arena, Root& out) {
  return read_root(
      text, arena, out, [](reading::EventReader& e, Root& root) { return models::Codec<Root>::read(e, root); },
      Root::kName);
}

// The roots that are also read from a buffered node (the way flattened
// records and untagged choices are read), to compare the two readers. A
// record that holds a flattened part anywhere cannot be read that way.
template <class Root>
inline constexpr bool kReadFromBuffer = false;
template <>
inline constexpr bool kReadFromBuffer<models::rir::LicenseClassifications> = true;

// A buffered record also takes a sequence of its fields in order, which
// direct reading does not; where both read, they agree, and what reads
// comes back from its JSON text.
template <class Root>
void check_buffered(std::string_view text) {
  const std::string_view kind = Root::kName;
  reading::TextArena arena;
  Root direct{};
  const bool direct_ok = read_directly(text, arena, direct);
  Root buffered{};
  const bool buffered_ok = read_root(
      text, arena, buffered,
      [](reading::EventReader& e, Root& out) {
        reading::Content c;
        return reading::Content::read(e, c) && models::Codec<Root>::read_content(e, c, out);
      },
      kind);
  if (!buffered_ok) return;
  const std::string json = json_of(buffered, kind);
  const bool non_finite = testing::holds_non_finite(buffered);
  if (direct_ok && json_of(direct, kind) != json)
    fail("reads differently from a buffer", kind, json_of(direct, kind) + "\n" + json);

  reading::TextArena arena_again;
  Root again{};
  const bool exact = !non_finite && !testing::yaml_changes(json);
  if (!read_directly(json, arena_again, again)) {
    if (exact) fail("its JSON text, read from a buffer, does not read", kind, json);
    return;
  }
  const std::string json_again = json_of(again, kind);
  if (json_again != json && (exact || !testing::differs_only_where_allowed(json, json_again, non_finite)))
    fail("its JSON text, read from a buffer, reads back as another", kind, json + "\n" + json_again);
}

template <class Root>
void check_document(std::string_view text) {
  const testing::RoundTrip r = testing::round_trip<Root>(text);
  if (!r.problem.empty()) fail(r.problem, Root::kName, r.json);
  if constexpr (kReadFromBuffer<Root>) check_buffered<Root>(text);
}

void check_free_form(std::string_view text) {
  constexpr std::string_view kind = "free-form value";
  reading::TextArena arena;
  reading::JsonValue direct;
  const bool direct_ok = read_root(
      text, arena, direct,
      [](reading::EventReader& e, reading::JsonValue& out) { return reading::JsonValue::read(e, out); }, kind);
  reading::JsonValue buffered;
  const bool buffered_ok = read_root(
      text, arena, buffered,
      [](reading::EventReader& e, reading::JsonValue& out) {
        reading::Content c;
        return reading::Content::read(e, c) && reading::JsonValue::read_content(e, c, out);
      },
      kind);
  if (buffered_ok && !direct_ok) fail("reads from a buffer but not directly", kind, "");
  if (buffered_ok && !(direct == buffered))
    fail("reads differently from a buffer", kind, json_of(direct, kind) + "\n" + json_of(buffered, kind));
  if (!direct_ok) return;

  const std::string json = json_of(direct, kind);
  reading::TextArena arena_again;
  reading::JsonValue again;
  if (!read_root(
          json, arena_again, again,
          [](reading::EventReader& e, reading::JsonValue& out) { return reading::JsonValue::read(e, out); }, kind)) {
    if (!testing::yaml_changes(json)) fail("its JSON text does not load", kind, json);
    return;
  }
  const std::string json_again = json_of(again, kind);
  if (json_again != json && !testing::differs_only_where_allowed(json, json_again, false))
    fail("its JSON text, read back, writes another", kind, json + "\n" + json_again);
}

void check_generic(std::string_view text) {
  reading::TextArena arena;
  reading::YamlValue value;
  read_root(
      text, arena, value,
      [](reading::EventReader& e, reading::YamlValue& out) { return reading::YamlValue::read(e, out); },
      "generic value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  testing::for_each_kind([&]<class Root>() { check_document<Root>(text); });
  check_free_form(text);
  check_generic(text);
  return 0;
}
