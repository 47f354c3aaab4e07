// expect: a record's kName is its struct's name
#include "models/record.h"

struct TextLocation {
  zavlek::models::Text path;
  static constexpr std::string_view kName = "TextLocations";
  static constexpr auto kUnknownKeys = zavlek::models::UnknownKeyPolicy::Reject;
  static constexpr auto fields() {
    return zavlek::models::Fields{zavlek::models::Field<&TextLocation::path>{"path", zavlek::models::Required}};
  }
};

bool probe(zavlek::reading::EventReader& r, TextLocation& v) { return zavlek::models::read_record(r, v); }
