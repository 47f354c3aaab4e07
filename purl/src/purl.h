// Package URLs: parsing, normalisation and canonical text.
//
//   #include "purl.h"
//   using namespace zavlek::purl;
//
//   // Variant-returning form:
//   PurlResult r = GenericPurl::from_str("pkg:NPM/%40scope/name@2");
//   if (const auto* e = std::get_if<PackageError>(&r)) { report(e->message()); }
//   const GenericPurl& p = std::get<GenericPurl>(r);
//
//   // Out-parameter form:
//   GenericPurl purl;
//   std::string error;
//   if (!parse(text, purl, error)) { /* error holds the message text */ }
//
//   std::string canonical = to_string(purl);   // "pkg:npm/%40scope/name@2"
//   format(purl, out);                         // appends to `out`
//   purl.fmt([&](std::string_view piece) { writer.write(piece); });
//
// Supported types: cargo, gem, golang, maven, npm, nuget, pypi. Errors are
// values (PackageError, which may wrap a ParseError); nothing throws except
// std::bad_alloc. Input may be any bytes; it is never read past its end.
//
// Public modules:
//   error.h         PurlField, ParseError, PackageError and their texts
//   package_type.h  PackageType, is_valid_package_type
//   qualifiers.h    Qualifier, Qualifiers, decode_qualifiers, Checksum
//   percent.h       decode*, the encode sets, PercentEncode
//   lowercase.h     lowercase_in_place, copy_as_lowercase
//   generic_purl.h  PurlParts, GenericPurl, PurlResult
//   builder.h       GenericPurlBuilder
//   parse.h         parse()
//   format.h        GenericPurl::fmt, format(), to_string()
#pragma once

#include "builder.h"
#include "error.h"
#include "format.h"
#include "generic_purl.h"
#include "lowercase.h"
#include "package_type.h"
#include "parse.h"
#include "percent.h"
#include "qualifiers.h"
