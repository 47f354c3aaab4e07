// expect: a field marked Optional is a std::optional
#include "models/record.h"

struct R {
  zavlek::models::Text name;
  static constexpr std::string_view kName = "R";
  static constexpr auto kUnknownKeys = zavlek::models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return zavlek::models::Fields{zavlek::models::Field<&R::name>{"name", zavlek::models::Optional}};
  }
};

bool probe(zavlek::reading::EventReader& r, R& v) { return zavlek::models::read_record(r, v); }
