// expect: a record's keys are distinct
#include "models/record.h"

struct R {
  zavlek::models::Text a, b;
  static constexpr std::string_view kName = "R";
  static constexpr auto kUnknownKeys = zavlek::models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return zavlek::models::Fields{zavlek::models::Field<&R::a>{"a", zavlek::models::Required},
                                  zavlek::models::Field<&R::b>{"a", zavlek::models::Required, zavlek::models::Renamed}};
  }
};

bool probe(zavlek::reading::EventReader& r, R& v) { return zavlek::models::read_record(r, v); }
