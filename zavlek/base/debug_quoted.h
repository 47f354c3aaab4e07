// Debug quoting: how messages show a text, with its control characters
// made visible.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace zavlek::base {

// The inside of the debug quoting of `text`, piece by piece: `piece(s)` for
// each stretch of characters shown as they are and for each escape.
template <class Piece>
void for_each_debug_piece(std::string_view text, Piece&& piece) {
  const std::size_t n = text.size();
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    unsigned code;
    std::size_t len = 1;
    if (b >= 0x20 && b != '"' && b != '\\' && b < 0x7F) {
      ++i;
      continue;
    }
    if (b == 0x7F) {
      code = b;
    } else if (b >= 0x80) {
      // C1 controls U+0080..U+009F are encoded as C2 80..C2 9F.
      if (b == 0xC2 && i + 1 < n && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
          static_cast<unsigned char>(text[i + 1]) >= 0x80) {
        code = static_cast<unsigned char>(text[i + 1]);
        len = 2;
      } else {
        ++i;
        continue;
      }
    } else {
      code = b;
    }
    if (i > start) piece(text.substr(start, i - start));
    switch (code) {
      case '"':
        piece("\\\"");
        break;
      case '\\':
        piece("\\\\");
        break;
      case '\n':
        piece("\\n");
        break;
      case '\t':
        piece("\\t");
        break;
      case '\r':
        piece("\\r");
        break;
      case '\0':
        piece("\\0");
        break;
      default: {
        char buf[16] = {'\\', 'u', '{'};
        auto r = std::to_chars(buf + 3, buf + sizeof buf, code, 16);
        *r.ptr = '}';
        piece(std::string_view(buf, static_cast<std::size_t>(r.ptr + 1 - buf)));
        break;
      }
    }
    i += len;
    start = i;
  }
  if (n > start) piece(text.substr(start, n - start));
}

// Debug quoting of a text: in double quotes, with '"', '\\' and control
// characters escaped (\n, \t, \r, \0, others as \u{hex}).
inline void append_debug_quoted(std::string& out, std::string_view text) {
  out += '"';
  for_each_debug_piece(text, [&](std::string_view piece) { out += piece; });
  out += '"';
}

}  // namespace zavlek::base
