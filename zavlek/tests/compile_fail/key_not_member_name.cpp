// expect: a field's key is its member's name, unless the field is marked Renamed
#include "models/record.h"

struct R {
  zavlek::models::Text start_line;
  static constexpr std::string_view kName = "R";
  static constexpr auto kUnknownKeys = zavlek::models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return zavlek::models::Fields{zavlek::models::Field<&R::start_line>{"start_lines", zavlek::models::Required}};
  }
};

bool probe(zavlek::reading::EventReader& r, R& v) { return zavlek::models::read_record(r, v); }
