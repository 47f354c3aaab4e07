#include "format.h"

namespace zavlek::purl {

void format(const GenericPurl& purl, std::string& out) {
  purl.fmt([&out](std::string_view s) { out.append(s); });
}

std::string to_string(const GenericPurl& purl) {
  std::string out;
  format(purl, out);
  return out;
}

}  // namespace zavlek::purl
