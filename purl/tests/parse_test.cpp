#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "purl.h"
#include "test_util.h"

namespace zavlek::purl {
namespace {

using testing::canonical_or_error;
using testing::parse_ok;

struct Case {
  const char* input;
  const char* expected;  // canonical text, or "ERROR: message"
};

// Accepted texts and their canonical form. Every canonical form must also
// parse back to itself (RoundTrip below).
const Case kAccepted[] = {
    // Scheme and type.
    {"pkg:NPM/Foo@1", "pkg:npm/Foo@1"},
    {"pkg:Npm/foo", "pkg:npm/foo"},
    {"pkg:///npm/foo", "pkg:npm/foo"},
    {"pkg:npm//foo", "pkg:npm/foo"},
    {"pkg:npm/a//b///foo", "pkg:npm/a/b/foo"},
    // cargo, gem, golang, npm keep the name's case.
    {"pkg:cargo/Serde@1.0.0", "pkg:cargo/Serde@1.0.0"},
    {"pkg:gem/Rails@7.0?platform=Java", "pkg:gem/Rails@7.0?platform=Java"},
    {"pkg:GoLang/github.com/Gorilla/Mux@v1.8.0", "pkg:golang/github.com/Gorilla/Mux@v1.8.0"},
    {"pkg:npm/%40Scope/Name@2", "pkg:npm/%40Scope/Name@2"},
    // maven needs a namespace.
    {"pkg:maven/org.example/foo", "pkg:maven/org.example/foo"},
    {"pkg:maven/org/apache/Commons@1.0?type=jar&classifier=sources",
     "pkg:maven/org/apache/Commons@1.0?classifier=sources&type=jar"},
    // nuget lower-cases the name, not the namespace or version.
    {"pkg:nuget/Foo.Bar", "pkg:nuget/foo.bar"},
    {"pkg:nuget/NS/Newtonsoft.Json@13.0.1-Beta", "pkg:nuget/NS/newtonsoft.json@13.0.1-Beta"},
    // pypi: runs of '-', '.', '_' become one '-', and the name is lower-cased.
    {"pkg:pypi/Django_Rest..Framework", "pkg:pypi/django-rest-framework"},
    {"pkg:pypi/__init__", "pkg:pypi/-init-"},
    {"pkg:pypi/Foo", "pkg:pypi/foo"},
    {"pkg:pypi/Zope.Interface@5.0", "pkg:pypi/zope-interface@5.0"},
    {"pkg:pypi/a-_.-b", "pkg:pypi/a-b"},
    {"pkg:pypi/-", "pkg:pypi/-"},
    // Version: after the last '@'.
    {"pkg:npm/%40scope/name@2", "pkg:npm/%40scope/name@2"},
    {"pkg:npm/foo@1@2", "pkg:npm/foo%401@2"},
    {"pkg:npm/foo@", "pkg:npm/foo"},
    {"pkg:npm/foo@1/2", "pkg:npm/foo@1/2"},
    {"pkg:npm/ns/foo@1%2F2", "pkg:npm/ns/foo@1/2"},
    // Qualifiers.
    {"pkg:npm/foo?a=&a=1", "pkg:npm/foo?a=1"},
    {"pkg:npm/foo?b=2&A=1", "pkg:npm/foo?a=1&b=2"},
    {"pkg:npm/foo?Arch=x", "pkg:npm/foo?arch=x"},
    {"pkg:npm/foo?1x=y", "pkg:npm/foo?1x=y"},
    {"pkg:npm/foo?a=b=c", "pkg:npm/foo?a=b=c"},
    {"pkg:npm/foo?a=1+2", "pkg:npm/foo?a=1%2B2"},
    {"pkg:npm/foo?a=%26%3D%2B", "pkg:npm/foo?a=%26=%2B"},
    {"pkg:npm/foo?a=", "pkg:npm/foo"},
    {"pkg:npm/foo?a=&b=", "pkg:npm/foo"},
    {"pkg:npm/foo?ab=1&a=2&a.b=3&a-b=4&a_b=5&B=6", "pkg:npm/foo?a=2&a-b=4&a.b=3&a_b=5&ab=1&b=6"},
    {"pkg:npm/foo?a=1?b=2", "pkg:npm/foo%3Fa=1?b=2"},
    {"pkg:npm/foo?a=x/y", "pkg:npm/foo?a=x/y"},
    // Subpath: after the last '#'; '.', '..' and empty segments dropped.
    {"pkg:npm/foo?a=b#c#d", "pkg:npm/foo?a=b%23c#d"},
    {"pkg:npm/foo#/a//./b/../c/", "pkg:npm/foo#a/b/c"},
    {"pkg:npm/foo#%2E/a/%2e%2E/b", "pkg:npm/foo#a/b"},
    {"pkg:npm/foo#./..", "pkg:npm/foo"},
    {"pkg:npm/foo#", "pkg:npm/foo"},
    {"pkg:npm/foo#.a/..b", "pkg:npm/foo#.a/..b"},
    // Escapes that are not escapes stay text.
    {"pkg:npm/foo%zz", "pkg:npm/foo%25zz"},
    {"pkg:npm/foo%", "pkg:npm/foo%25"},
    {"pkg:npm/foo%4", "pkg:npm/foo%254"},
    {"pkg:npm/foo%4g", "pkg:npm/foo%254g"},
    {"pkg:npm/foo@1%", "pkg:npm/foo@1%25"},
    {"pkg:npm/foo?a=%", "pkg:npm/foo?a=%25"},
    {"pkg:npm/foo#%", "pkg:npm/foo#%25"},
    // Decoding and re-encoding.
    {"pkg:npm/a%2Fb", "pkg:npm/a%2Fb"},
    {"pkg:npm/caf%c3%a9", "pkg:npm/caf%C3%A9"},
    {"pkg:npm/caf\xC3\xA9", "pkg:npm/caf%C3%A9"},
    {"pkg:npm/a{b/foo#e{f", "pkg:npm/a%7Bb/foo#e{f"},
    {"pkg:npm/a%09b%7F", "pkg:npm/a%09b%7F"},
    {"pkg:npm/foo?a=x%00y", "pkg:npm/foo?a=x%00y"},
    {"pkg:npm/a+b@1+2", "pkg:npm/a+b@1+2"},
    // Checksum.
    {"pkg:npm/foo?checksum=SHA256:ABCD,sha1:00", "pkg:npm/foo?checksum=sha1:00,sha256:abcd"},
    {"pkg:npm/foo?CheckSum=SHA1:AB", "pkg:npm/foo?checksum=sha1:ab"},
    {"pkg:npm/foo?checksum=a:b:cd", "pkg:npm/foo?checksum=a:b:cd"},
    {"pkg:npm/foo?checksum=sha1:", "pkg:npm/foo?checksum=sha1:"},
    {"pkg:npm/foo?checksum=:00", "pkg:npm/foo?checksum=:00"},
    {"pkg:npm/foo?checksum=sha1%3A0A%2Cmd5%3Aff", "pkg:npm/foo?checksum=md5:ff,sha1:0a"},
    {"pkg:npm/foo?checksum=", "pkg:npm/foo"},
};

// Rejected texts, each with the message of the first failing step.
const Case kRejected[] = {
    // Scheme.
    {"PKG:npm/foo", "ERROR: URL scheme must be pkg"},
    {"", "ERROR: URL scheme must be pkg"},
    {"pkg", "ERROR: URL scheme must be pkg"},
    {"pkg/npm/foo", "ERROR: URL scheme must be pkg"},
    {" pkg:npm/foo", "ERROR: URL scheme must be pkg"},
    {"null", "ERROR: URL scheme must be pkg"},
    // Nothing after the scheme.
    {"pkg:", "ERROR: Missing required field package type"},
    {"pkg:/", "ERROR: Missing required field package type"},
    {"pkg:///", "ERROR: Missing required field package type"},
    {"pkg:?a=1", "ERROR: Missing required field package type"},
    {"pkg:#a", "ERROR: Missing required field package type"},
    // No name.
    {"pkg:npm", "ERROR: Missing required field name"},
    {"pkg:npm/", "ERROR: Missing required field name"},
    {"pkg:npm/foo/", "ERROR: Missing required field name"},
    {"pkg:npm/foo/@1", "ERROR: Missing required field name"},
    {"pkg:npm/@scope/name", "ERROR: Missing required field name"},
    {"pkg:npm?a=1", "ERROR: Missing required field name"},
    {"pkg:nuget/", "ERROR: Missing required field name"},
    {"pkg:pypi/", "ERROR: Missing required field name"},
    // Type syntax, then support.
    {"pkg:1abc/foo", "ERROR: Invalid package type"},
    {"pkg:n%70m/foo", "ERROR: Invalid package type"},
    {"pkg:np_m/foo", "ERROR: Invalid package type"},
    {"pkg:deb/foo", "ERROR: Unsupported package type"},
    {"pkg:github/foo", "ERROR: Unsupported package type"},
    {"pkg:npm2/foo", "ERROR: Unsupported package type"},
    {"pkg:np.m+-/foo", "ERROR: Unsupported package type"},
    // maven's namespace; its rule runs before the name check.
    {"pkg:maven/foo", "ERROR: The namespace field must be present"},
    {"pkg:maven/", "ERROR: The namespace field must be present"},
    {"pkg:maven//foo", "ERROR: The namespace field must be present"},
    // Qualifiers.
    {"pkg:npm/foo?", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?a=1&", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?a=1&&b=2", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?a", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?=1", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?a%20b=1", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?a=1&A=2", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?a=1&a=", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?a=&a=1&a=2", "ERROR: Invalid qualifier"},
    // Checksum.
    {"pkg:npm/foo?checksum=sha1:abc", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?checksum=sha1:xy", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?checksum=sha1:00,SHA1:11", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?checksum=abcd", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?checksum=sha1:00,", "ERROR: Invalid qualifier"},
    {"pkg:npm/foo?checksum=,sha1:00", "ERROR: Invalid qualifier"},
    // Escapes that decode to something not allowed.
    {"pkg:npm/foo#%2F", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/foo%FF", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/%2F/foo", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/a%2fb/foo", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/foo@%C3", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/foo?a=%ED%A0%80", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/foo%C0%AF", "ERROR: An escape sequence contains invalid characters"},
    // Raw bytes that are not UTF-8 are refused like decoded ones.
    {"pkg:npm/foo\xFF", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/foo#\xC3", "ERROR: An escape sequence contains invalid characters"},
};

// Which error wins when a text has several faults. The order is: scheme,
// subpath, qualifiers, empty rest, missing '/', type syntax, type support,
// version, namespace, name, then the type's rule, the name check and the
// checksum.
const Case kPrecedence[] = {
    {"PKG:deb/x#%FF", "ERROR: URL scheme must be pkg"},
    {"pkg:deb/x#%FF", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/foo?a&b#%FF", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:1x/foo?a", "ERROR: Invalid qualifier"},
    {"pkg:?a", "ERROR: Invalid qualifier"},
    {"pkg:deb/%FF", "ERROR: Unsupported package type"},
    {"pkg:1x", "ERROR: Missing required field name"},
    {"pkg:maven/%FF", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:maven/x?checksum=zz", "ERROR: The namespace field must be present"},
    {"pkg:npm/?checksum=zz", "ERROR: Missing required field name"},
    // Within the qualifiers, a repeated key is found before its value is decoded.
    {"pkg:npm/x?a=1&a=%FF", "ERROR: Invalid qualifier"},
    {"pkg:npm/x?a=%FF&a=1", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/x?b=%FF&a=1&a=2", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/x?a=1&b=%FF&a=2", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/x?a=1&b=2&a=3&c=%FF", "ERROR: Invalid qualifier"},
    {"pkg:npm/x?a=1&b&a=2", "ERROR: Invalid qualifier"},
    {"pkg:npm/x?a=%FF&b", "ERROR: An escape sequence contains invalid characters"},
    {"pkg:npm/x?a=1&b=%FF&b=1", "ERROR: An escape sequence contains invalid characters"},
};

TEST(Parse, AcceptedTextsGiveTheirCanonicalForm) {
  for (const Case& c : kAccepted) {
    EXPECT_EQ(canonical_or_error(c.input), c.expected) << "input: " << c.input;
  }
}

TEST(Parse, RejectedTextsGiveTheFirstFailingStepsMessage) {
  for (const Case& c : kRejected) {
    EXPECT_EQ(canonical_or_error(c.input), c.expected) << "input: " << c.input;
  }
  for (const Case& c : kPrecedence) {
    EXPECT_EQ(canonical_or_error(c.input), c.expected) << "input: " << c.input;
  }
}

TEST(Parse, CanonicalTextParsesBackToItself) {
  for (const Case& c : kAccepted) {
    EXPECT_EQ(canonical_or_error(c.expected), c.expected) << "input: " << c.input;
  }
}

TEST(Parse, DecodedComponents) {
  struct Parts {
    const char* input;
    PackageType type;
    const char* namespace_;
    const char* name;
    const char* version;
    const char* subpath;
    std::vector<Qualifier> qualifiers;
  };
  const Parts cases[] = {
      {"pkg:NPM/Foo@1", PackageType::Npm, "", "Foo", "1", "", {}},
      {"pkg:npm/%40scope/name@2", PackageType::Npm, "@scope", "name", "2", "", {}},
      {"pkg:npm/foo@1@2", PackageType::Npm, "", "foo@1", "2", "", {}},
      {"pkg:npm/foo?a=1?b=2", PackageType::Npm, "", "foo?a=1", "", "", {{"b", "2"}}},
      {"pkg:npm/foo?a=b#c#d", PackageType::Npm, "", "foo", "", "d", {{"a", "b#c"}}},
      {"pkg:npm/foo?b=2&A=1", PackageType::Npm, "", "foo", "", "", {{"a", "1"}, {"b", "2"}}},
      {"pkg:npm/foo%zz", PackageType::Npm, "", "foo%zz", "", "", {}},
      {"pkg:npm/a+b@1+2", PackageType::Npm, "", "a+b", "1+2", "", {}},
      {"pkg:maven//org//example//foo#//x//y//", PackageType::Maven, "org/example", "foo", "", "x/y", {}},
      {"pkg:golang/a/b/c/d@v1", PackageType::Golang, "a/b/c", "d", "v1", "", {}},
      {"pkg:cargo/x", PackageType::Cargo, "", "x", "", "", {}},
      {"pkg:gem/x", PackageType::Gem, "", "x", "", "", {}},
      {"pkg:nuget/X", PackageType::Nuget, "", "x", "", "", {}},
      {"pkg:pypi/X", PackageType::Pypi, "", "x", "", "", {}},
  };
  for (const Parts& c : cases) {
    SCOPED_TRACE(c.input);
    const GenericPurl purl = parse_ok(c.input);
    EXPECT_EQ(purl.package_type(), c.type);
    EXPECT_EQ(purl.namespace_(), c.namespace_);
    EXPECT_EQ(purl.name(), c.name);
    EXPECT_EQ(purl.version(), c.version);
    EXPECT_EQ(purl.subpath(), c.subpath);
    EXPECT_EQ(std::vector<Qualifier>(purl.qualifiers().begin(), purl.qualifiers().end()), c.qualifiers);
  }
}

TEST(Parse, OutParameterForm) {
  GenericPurl purl = parse_ok("pkg:npm/keep");
  std::string error = "stale";
  ASSERT_FALSE(parse("pkg:maven/foo", purl, error));
  EXPECT_EQ(error, "The namespace field must be present");
  EXPECT_EQ(to_string(purl), "pkg:npm/keep");  // unchanged on failure

  ASSERT_TRUE(parse("pkg:nuget/Foo", purl, error));
  EXPECT_EQ(to_string(purl), "pkg:nuget/foo");
}

TEST(Parse, ErrorValues) {
  const auto error_of = [](std::string_view text) {
    PurlResult r = GenericPurl::from_str(text);
    EXPECT_TRUE(std::holds_alternative<PackageError>(r)) << text;
    return std::get<PackageError>(r);
  };
  EXPECT_EQ(error_of("pkg:deb/x"), PackageError::unsupported_type());
  EXPECT_EQ(error_of("pkg:maven/x"), PackageError::missing_field(PurlField::Namespace));
  EXPECT_EQ(error_of("pkg:npm"), PackageError(ParseError::missing_required_field(PurlField::Name)));
  EXPECT_EQ(error_of("x"), PackageError(ParseError::bad_scheme()));
  EXPECT_EQ(error_of("pkg:npm/?a"), PackageError(ParseError::invalid_qualifier()));
}

// Texts that have no canonical meaning of their own but must not be mishandled
// because of their size: long components, many separators, many qualifiers.
TEST(Parse, LongInput) {
  const std::string long_name(1 << 20, 'x');
  EXPECT_EQ(canonical_or_error("pkg:npm/" + long_name), "pkg:npm/" + long_name);

  const std::string slashes(100000, '/');
  EXPECT_EQ(canonical_or_error("pkg:" + slashes + "npm" + slashes + "foo"), "pkg:npm/foo");
  EXPECT_EQ(canonical_or_error("pkg:npm/foo#" + slashes), "pkg:npm/foo");

  std::string escapes;
  for (int i = 0; i < 50000; ++i) escapes += "%C3%A9";
  std::string expected_escapes;
  for (int i = 0; i < 50000; ++i) expected_escapes += "%C3%A9";
  EXPECT_EQ(canonical_or_error("pkg:npm/" + escapes), "pkg:npm/" + expected_escapes);

  // Many qualifiers in descending key order end up sorted.
  constexpr int kCount = 100000;
  const auto key = [](int i) { return std::string(1, 'k').append(std::to_string(1000000 + i)); };
  std::string text = "pkg:npm/foo?";
  for (int i = kCount - 1; i >= 0; --i) {
    text += key(i);
    text += "=v";
    if (i != 0) text += '&';
  }
  const GenericPurl purl = parse_ok(text);
  ASSERT_EQ(purl.qualifiers().size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(purl.qualifiers()[0].key, "k1000000");
  EXPECT_EQ(purl.qualifiers()[kCount - 1].key, key(kCount - 1));
  EXPECT_EQ(canonical_or_error(to_string(purl)), to_string(purl));

  // A repeated key at the very end of many qualifiers is still found.
  EXPECT_EQ(canonical_or_error(text + "&K1000000=w"), "ERROR: Invalid qualifier");
}

}  // namespace
}  // namespace zavlek::purl
