// expect: a record's keys are distinct
// An own key that a flattened part also has: the part would never see it.
#include "models/rir/base_run.h"

struct R {
  zavlek::models::rir::BaseRun header;
  zavlek::models::Text start_time;
  static constexpr std::string_view kName = "R";
  static constexpr auto fields() {
    return zavlek::models::Fields{zavlek::models::Flattened<&R::header>{},
                                  zavlek::models::Field<&R::start_time>{"start_time", zavlek::models::Required}};
  }
};

bool probe(zavlek::reading::EventReader& r, R& v) { return zavlek::models::read_record(r, v); }
