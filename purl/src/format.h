// The canonical text of a package URL.
#pragma once

#include <string>
#include <string_view>

#include "generic_purl.h"
#include "percent.h"

namespace zavlek::purl {

// pkg:type/namespace/name@version?key=value&...#subpath with the type in
// lower case, the qualifiers in key order, and each component percent-encoded
// with its own set. Absent components leave out their separator too.
template <class Sink>
bool GenericPurl::fmt(Sink&& sink) const {
  const auto put = [&sink](std::string_view s) { return detail::emit(sink, s); };
  if (!put("pkg:") || !put(type_.as_str()) || !put("/")) return false;
  if (!parts_.namespace_.empty()) {
    if (!PercentEncode{parts_.namespace_, NAMESPACE_ENCODE_SET}.fmt(sink) || !put("/")) return false;
  }
  if (!PercentEncode{parts_.name, NAME_ENCODE_SET}.fmt(sink)) return false;
  if (!parts_.version.empty()) {
    if (!put("@") || !PercentEncode{parts_.version, NAMESPACE_ENCODE_SET}.fmt(sink)) return false;
  }
  bool first = true;
  for (const Qualifier& q : parts_.qualifiers) {
    if (!put(first ? "?" : "&") || !PercentEncode{q.key, QUALIFIER_ENCODE_SET}.fmt(sink) || !put("=") ||
        !PercentEncode{q.value, QUALIFIER_ENCODE_SET}.fmt(sink)) {
      return false;
    }
    first = false;
  }
  if (!parts_.subpath.empty()) {
    if (!put("#") || !PercentEncode{parts_.subpath, SUBPATH_ENCODE_SET}.fmt(sink)) return false;
  }
  return true;
}

// Appends the canonical text of `purl` to `out`.
void format(const GenericPurl& purl, std::string& out);

// The canonical text of `purl`.
std::string to_string(const GenericPurl& purl);

}  // namespace zavlek::purl
