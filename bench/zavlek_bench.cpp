// Reading costs against bare libyaml parsing of the same text.
//
//   zavlek_bench [megabytes] [license-categorizations] [package-curations]
//   zavlek_bench rir FILE|MEGABYTES     an RIR result: reading, memory, JSON
//   zavlek_bench libyaml FILE [RUNS]    bare libyaml parsing only: the median, in seconds
//   zavlek_bench goals FILE [RUNS]      an RIR result file against the goals of
//                                       bench/goals.py, as one JSON object
#include <malloc.h>
#include <yaml.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generate.h"
#include "generate_rir.h"
#include "json/json_document.h"
#include "models/document.h"
#include "models/rir/documents.h"
#include "models/rir/license_classifications.h"
#include "models/rir/repository_configuration.h"
#include "models/rir/rir_result.h"
#include "reading/event_reader.h"
#include "reading/read_document.h"
#include "reading/yaml_document.h"
#include "reading/yaml_value.h"

using namespace zavlek;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The median of a few runs: the benchmark reports costs, not noise.
template <class F>
double median_of(int runs, F&& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto t = Clock::now();
    f();
    times.push_back(seconds_since(t));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

std::size_t bare_libyaml(const std::string& text) {
  yaml_parser_t p;
  yaml_parser_initialize(&p);
  yaml_parser_set_input_string(&p, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  yaml_parser_set_encoding(&p, YAML_UTF8_ENCODING);
  yaml_event_t e;
  std::size_t n = 0;
  for (;;) {
    if (!yaml_parser_parse(&p, &e)) {
      std::fprintf(stderr, "libyaml error\n");
      std::exit(1);
    }
    ++n;
    bool end = e.type == YAML_STREAM_END_EVENT;
    yaml_event_delete(&e);
    if (end) break;
  }
  yaml_parser_delete(&p);
  return n;
}

void report_generic(std::size_t megabytes) {
  std::string text = bench::generate_generic(megabytes << 20);
  std::size_t events = 0;
  std::size_t storage = 0;
  double bare = median_of(5, [&] { bare_libyaml(text); });
  double load = median_of(5, [&] {
    reading::TextArena arena;
    reading::YamlDocument doc;
    reading::Loader loader(text, arena);
    loader.load_first(doc);
    doc.load_all();
    events = doc.events.size();
    storage = doc.events.bytes_reserved() + arena.bytes_reserved();
  });
  double generic = median_of(5, [&] {
    reading::TextArena arena;
    reading::YamlValue v;
    reading::ReadError error;
    if (!reading::read_document(text, arena, v, error, [](reading::EventReader& r, reading::YamlValue& out) {
          return reading::YamlValue::read(r, out);
        })) {
      std::fprintf(stderr, "%s\n", error.display().c_str());
      std::exit(1);
    }
  });
  std::printf("generic document: %.1f MB, %zu events\n", text.size() / 1048576.0, events);
  std::printf("  bare libyaml parse        %8.3f s   1.00x\n", bare);
  std::printf("  load events               %8.3f s   %.2fx\n", load, load / bare);
  std::printf("  load + generic read       %8.3f s   %.2fx\n", generic, generic / bare);
  std::printf("  event storage + arena     %.1f bytes per event (input %.1f MB, storage %.1f MB)\n",
              double(storage) / events, text.size() / 1048576.0, storage / 1048576.0);
}

void report_license(std::size_t categorizations) {
  std::string text = bench::generate_license_classifications(200, categorizations);
  double bare = median_of(5, [&] { bare_libyaml(text); });
  double read = median_of(5, [&] {
    std::string error;
    auto doc = models::load_document<models::rir::LicenseClassifications>(text, error);
    if (!doc) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
  });
  std::string error;
  auto doc = models::load_document<models::rir::LicenseClassifications>(text, error);
  std::string json;
  double write = median_of(5, [&] { json::write_json(doc->root, json, error); });
  std::printf("license classifications: %.1f MB, %zu categorizations\n", text.size() / 1048576.0, categorizations);
  std::printf("  bare libyaml parse        %8.3f s   1.00x\n", bare);
  std::printf("  read + validate           %8.3f s   %.2fx\n", read, read / bare);
  std::printf("  write JSON                %8.3f s   %.2fx\n", write, write / bare);
}

void report_repository_configuration(std::size_t curations) {
  using models::rir::RepositoryConfiguration;
  std::string text = bench::generate_repository_configuration(curations, curations);
  double bare = median_of(5, [&] { bare_libyaml(text); });
  double read = median_of(5, [&] {
    std::string error;
    auto doc = models::load_document<RepositoryConfiguration>(text, error);
    if (!doc) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
  });
  std::string error;
  auto doc = models::load_document<RepositoryConfiguration>(text, error);
  std::string json;
  double write = median_of(5, [&] { json::write_json(doc->root, json, error); });
  std::printf("repository configuration: %.1f MB, %zu package curations, %zu package configurations\n",
              text.size() / 1048576.0, doc->root.curations->packages.size(), doc->root.package_configurations.size());
  std::printf("  bare libyaml parse        %8.3f s   1.00x\n", bare);
  std::printf("  read                      %8.3f s   %.2fx\n", read, read / bare);
  std::printf("  write JSON                %8.3f s   %.2fx\n", write, write / bare);
}

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::perror(path);
    std::exit(1);
  }
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A file, or a generated document of that many megabytes.
std::string rir_text(const char* arg) {
  char* end = nullptr;
  std::size_t megabytes = std::strtoull(arg, &end, 10);
  if (end && *end == '\0' && megabytes > 0)
    return bench::generate_rir_result(bench::rir_shape_for_size(megabytes << 20));
  return read_file(arg);
}

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
std::size_t status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  std::size_t len = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, len, field) == 0) return std::strtoull(line.c_str() + len, nullptr, 10);
  return 0;
}

// Restarts the peak-memory count at the current resident size (Linux).
bool reset_peak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

void report_rir(const char* arg) {
  using models::rir::RirResult;
  std::string text = rir_text(arg);
  std::string error;
  // Peak memory of one load above what the text itself takes.
  std::size_t before = status_kb("VmRSS:");
  bool peak_known = reset_peak();
  std::size_t nodes = 0, edges = 0, packages = 0;
  {
    auto doc = models::load_document<RirResult>(text, error);
    if (!doc) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    if (doc->root.analyzer && doc->root.analyzer->result) {
      const auto& result = *doc->root.analyzer->result;
      packages = result.packages.size();
      for (const auto& [name, graph] : result.dependency_graphs) {
        nodes += graph.nodes.size();
        edges += graph.edges.size();
      }
    }
  }
  std::size_t peak = status_kb("VmHWM:");
  double bare = median_of(5, [&] { bare_libyaml(text); });
  double read = median_of(5, [&] {
    auto doc = models::load_document<RirResult>(text, error);
    if (!doc) std::exit(1);
  });
  auto doc = models::load_document<RirResult>(text, error);
  std::string json;
  double write = median_of(5, [&] { json::write_json(doc->root, json, error); });
  double mb = text.size() / 1048576.0;
  std::printf("RIR result: %.1f MB, %zu packages, graphs of %zu nodes and %zu edges\n", mb, packages, nodes, edges);
  std::printf("  bare libyaml parse        %8.3f s   1.00x\n", bare);
  std::printf("  read RirResult            %8.3f s   %.2fx\n", read, read / bare);
  std::printf("  write JSON (%.1f MB)     %8.3f s   %.2fx\n", json.size() / 1048576.0, write, write / bare);
  if (peak_known && peak >= before)
    std::printf("  peak memory of a load     %.1f MB above the text, %.2fx the text's size\n", (peak - before) / 1024.0,
                (peak - before) / 1024.0 / mb);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Bytes the C library's allocator has handed out and not had back.
std::size_t allocated_bytes() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// What bench/goals.py takes from the C++ side for one file: reading against
// bare libyaml in turns (so that both see the same load of a shared
// machine), the peak memory of a load and its parts, what a dropped
// document leaves, and the JSON writer's speed.
void report_goals(const char* path, int runs) {
  using models::rir::RirResult;
  std::size_t start_rss = status_kb("VmRSS:");
  std::string text = read_file(path);
  std::string error;

  // Memory first, while the heap is fresh. The peak counts from before the
  // text was read: the text is part of what a load holds.
  std::size_t before = status_kb("VmRSS:");
  bool peak_known = reset_peak();
  std::size_t base_allocated = allocated_bytes();
  std::size_t records = 0, arena = 0, peak = 0;
  {
    auto doc = models::load_document<RirResult>(text, error);
    if (!doc) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    peak = status_kb("VmHWM:");
    arena = doc->arena->bytes_reserved();
    records = allocated_bytes() - base_allocated - arena;
  }
  std::size_t dropped_rss;
  { models::GiveBackOnDrop give_back(text.size()); }
  dropped_rss = status_kb("VmRSS:");

  // The events' part: the most event storage held at once, and the count.
  std::size_t events = 0, event_peak = 0;
  {
    reading::TextArena scratch;
    reading::Loader loader(text, scratch);
    reading::YamlDocument doc;
    loader.load_first(doc);
    reading::EventReader r(doc);
    RirResult root;
    if (!models::Codec<RirResult>::read(r, root)) std::exit(1);
    doc.load_all();
    events = doc.events.size();
    event_peak = doc.events.peak_bytes();
  }

  std::vector<double> bares, loads, ratios;
  for (int i = 0; i < runs; ++i) {
    auto t = Clock::now();
    bare_libyaml(text);
    bares.push_back(seconds_since(t));
    t = Clock::now();
    {
      auto doc = models::load_document<RirResult>(text, error);
      if (!doc) std::exit(1);
    }
    loads.push_back(seconds_since(t));
    ratios.push_back(loads.back() / bares.back());
  }

  auto doc = models::load_document<RirResult>(text, error);
  std::vector<double> writes;
  std::size_t json_size = 0;
  for (int i = 0; i < runs; ++i) {
    std::string json;
    auto t = Clock::now();
    if (!json::write_json(doc->root, json, error, json::JsonWriter::Style::Pretty, 4 * text.size())) std::exit(1);
    writes.push_back(seconds_since(t));
    json_size = json.size();
  }

  std::printf(
      "{\"size\": %zu, \"events\": %zu, \"bare\": %.6f, \"load\": %.6f, \"ratio\": %.6f, "
      "\"peak_known\": %s, \"start_rss\": %zu, \"before\": %zu, \"peak\": %zu, \"dropped\": %zu, "
      "\"records\": %zu, \"arena\": %zu, \"event_peak\": %zu, \"json_size\": %zu, \"write\": %.6f}\n",
      text.size(), events, median(bares), median(loads), median(ratios), peak_known ? "true" : "false",
      start_rss * 1024, before * 1024, peak * 1024, dropped_rss * 1024, records, arena, event_peak, json_size,
      median(writes));
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "goals") == 0) {
    int runs = argc == 4 ? std::atoi(argv[3]) : 5;
    report_goals(argv[2], runs > 0 ? runs : 1);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "rir") == 0) {
    report_rir(argv[2]);
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "load") == 0) {
    std::string text = read_file(argv[2]);
    int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    for (int i = 0; i < runs; ++i) {
      std::string error;
      auto doc = models::load_document<models::rir::RirResult>(text, error);
      if (!doc) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
    }
    return 0;
  }
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "libyaml") == 0) {
    std::string text = read_file(argv[2]);
    int runs = argc == 4 ? std::atoi(argv[3]) : 5;
    std::printf("%.6f\n", median_of(runs > 0 ? runs : 1, [&] { bare_libyaml(text); }));
    return 0;
  }
  std::size_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 64;
  std::size_t categorizations = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 500000;
  std::size_t curations = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 50000;
  report_generic(megabytes);
  report_license(categorizations);
  report_repository_configuration(curations);
  return 0;
}
