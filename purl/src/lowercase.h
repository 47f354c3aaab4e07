// Lower-casing of package-URL components.
//
// Lower-casing follows each character's full lower-case mapping from the
// Unicode character data (one to three characters), without context or
// language rules: U+0130 becomes "i" followed by U+0307, and capital sigma
// always becomes small sigma, also at the end of a word. The tables come from
// tools/gen_lowercase.py; the Unicode version is unicode_version().
#pragma once

#include <string>
#include <string_view>

namespace zavlek::purl {

// Whether `cp` has the Unicode property Uppercase.
bool is_uppercase(char32_t cp) noexcept;

// Appends the full lower-case mapping of `cp` (the character itself when it
// has none) to `out` as UTF-8.
void append_lowercase(char32_t cp, std::string& out);

// If `text` holds a non-ASCII character with the property Uppercase, every
// character is replaced by its full lower-case mapping; otherwise only 'A'-'Z'
// are lowered. A text that needs no change is left untouched, and a text where
// only ASCII letters change is changed in place. Bytes that are not valid
// UTF-8 are kept as they are.
void lowercase_in_place(std::string& text);

// The same rule, producing a lower-cased copy.
std::string copy_as_lowercase(std::string_view text);

// The version of the Unicode character data behind the tables, e.g. "15.0.0".
std::string_view unicode_version() noexcept;

}  // namespace zavlek::purl
