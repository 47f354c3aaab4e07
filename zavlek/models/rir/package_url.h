// Package URLs in records: parsed and normalised when read, written as
// their canonical text.
#pragma once

#include <string>

#include "models/codec.h"
#include "purl.h"

namespace zavlek::models {

template <>
struct Codec<purl::GenericPurl> {
  static constexpr std::string_view hint = "GenericPurl";

  // Any scalar's text, as written, is parsed; a parse failure is reported at
  // the scalar.
  static bool read(reading::EventReader& r, purl::GenericPurl& out) {
    const reading::Event* e = r.next();
    if (!e) return false;
    if (e->kind == reading::EventKind::Alias) return r.follow(*e, [&] { return read(r, out); });
    if (e->kind != reading::EventKind::Scalar) return reading::fail_invalid_type(r, *e, "A PURL string");
    std::string error;
    if (!purl::parse(e->scalar(), out, error)) return r.fail_at(*e, std::move(error));
    return true;
  }

  template <class W>
  static bool write(W& w, const purl::GenericPurl& v, std::string_view) {
    std::string text;
    purl::format(v, text);
    return w.str(text);
  }
};

}  // namespace zavlek::models
