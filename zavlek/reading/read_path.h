// Where in the document a reader stands. Paths live on the stack of the
// readers that make them; their text is built only when an error needs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zavlek::reading {

struct ReadPath {
  enum class Kind : std::uint8_t { Root, Seq, Map, Alias, Unknown };

  Kind kind = Kind::Root;
  // Messages made here show no input values (see reading/quoted.h). Every
  // path below a redacted one is redacted too.
  bool redacted = false;
  const ReadPath* parent = nullptr;
  std::size_t index = 0;  // Seq
  std::string_view key;   // Map

  static ReadPath seq(const ReadPath& parent, std::size_t index) {
    return {Kind::Seq, parent.redacted, &parent, index, {}};
  }
  static ReadPath map(const ReadPath& parent, std::string_view key) {
    return {Kind::Map, parent.redacted, &parent, 0, key};
  }
  static ReadPath alias(const ReadPath& parent) { return {Kind::Alias, parent.redacted, &parent, 0, {}}; }
  static ReadPath unknown(const ReadPath& parent) { return {Kind::Unknown, parent.redacted, &parent, 0, {}}; }

  std::string to_string() const {
    std::string out;
    append_to(out);
    return out;
  }

  void append_to(std::string& out) const {
    switch (kind) {
      case Kind::Root:
        out += '.';
        break;
      case Kind::Seq:
        parent->append_to(out);
        out += '[';
        out += std::to_string(index);
        out += ']';
        break;
      case Kind::Map:
        parent->append_as_parent(out);
        out += key;
        break;
      case Kind::Alias:
        parent->append_to(out);
        break;
      case Kind::Unknown:
        parent->append_as_parent(out);
        out += '?';
        break;
    }
  }

 private:
  // A key's parent: the root contributes nothing, anything else its text
  // and a dot.
  void append_as_parent(std::string& out) const {
    if (kind == Kind::Root) return;
    append_to(out);
    out += '.';
  }
};

}  // namespace zavlek::reading
