#include "models/rir/identifier.h"

namespace zavlek::models::rir {

std::optional<Identifier> Identifier::from_str(Text text, ValidationError* error) {
  std::size_t colons[3];
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ':') continue;
    if (count == 3) {
      count = 4;
      break;
    }
    colons[count++] = i;
  }
  if (count != 3) {
    if (error)
      *error = ValidationError::invalid_field(
          "identifier", "must be in the format 'type:namespace:name:version'");
    return std::nullopt;
  }
  Identifier id;
  id.text_ = text;
  id.c1_ = static_cast<std::uint32_t>(colons[0]);
  id.c2_ = static_cast<std::uint32_t>(colons[1]);
  id.c3_ = static_cast<std::uint32_t>(colons[2]);
  return id;
}

}  // namespace zavlek::models::rir
