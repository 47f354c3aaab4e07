// expect: a record with a flattened part (a run) uses UnknownKeyPolicy::Collect
#include "models/rir/base_run.h"

struct R : zavlek::models::rir::Run {
  zavlek::models::Text a;
  static constexpr std::string_view kName = "R";
  static constexpr auto kUnknownKeys = zavlek::models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return zavlek::models::Fields{zavlek::models::Field<&R::a>{"a", zavlek::models::Required}};
  }
};

bool probe(zavlek::reading::EventReader& r, R& v) { return zavlek::models::read_record(r, v); }
