// expect: a record held in a set or used as a map key declares identity()
#include "models/record.h"

struct R {
  zavlek::models::Text a;
  static constexpr std::string_view kName = "R";
  static constexpr auto kUnknownKeys = zavlek::models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return zavlek::models::Fields{zavlek::models::Field<&R::a>{"a", zavlek::models::Required}};
  }
};

bool probe(zavlek::models::OrderedSet<R>& s) { return s.insert(R{}); }
