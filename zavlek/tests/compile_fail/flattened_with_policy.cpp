// expect: a record with a flattened part collects the keys outside its table for that part
#include "models/rir/base_run.h"

struct R {
  zavlek::models::rir::BaseRun header;
  zavlek::models::Text a;
  static constexpr std::string_view kName = "R";
  static constexpr auto kUnknownKeys = zavlek::models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return zavlek::models::Fields{zavlek::models::Flattened<&R::header>{},
                                  zavlek::models::Field<&R::a>{"a", zavlek::models::Required}};
  }
};

bool probe(zavlek::reading::EventReader& r, R& v) { return zavlek::models::read_record(r, v); }
