// expect: kept keys go to a flattened part
#include "models/record.h"

struct R {
  zavlek::models::Text a;
  static constexpr std::string_view kName = "R";
  static constexpr auto kUnknownKeys = zavlek::models::UnknownKeyPolicy::Collect;
  static constexpr auto fields() {
    return zavlek::models::Fields{zavlek::models::Field<&R::a>{"a", zavlek::models::Required}};
  }
};

bool probe(zavlek::reading::EventReader& r, R& v) { return zavlek::models::read_record(r, v); }
