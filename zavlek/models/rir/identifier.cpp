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
      *error = ValidationError::invalid_field("identifier", "must be in the format 'type:namespace:name:version'");
    return std::nullopt;
  }
  Identifier id;
  id.text_ = text;
  for (std::size_t i = 0; i < 3; ++i) id.c_[i] = colons[i] < kFar ? static_cast<std::uint32_t>(colons[i]) : kFar;
  return id;
}

std::size_t Identifier::far_colon(std::size_t i) const {
  std::size_t at = text_.find(':');
  for (; i > 0; --i) at = text_.find(':', at + 1);
  return at;
}

}  // namespace zavlek::models::rir
