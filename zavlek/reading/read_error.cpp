#include "reading/read_error.h"

namespace zavlek::reading {
namespace {

void append_position(std::string& out, TextMark mark) {
  out += "line ";
  out += std::to_string(mark.line + 1);
  out += " column ";
  out += std::to_string(mark.column + 1);
}

bool is_origin(TextMark mark) { return mark.line == 0 && mark.column == 0; }

}  // namespace

std::string ReadError::display() const {
  std::string out;
  switch (kind_) {
    case Kind::None:
      return out;
    case Kind::Syntax:
      out = text_;
      if (!is_origin(mark_)) {
        out += " at ";
        append_position(out, mark_);
      } else if (offset_ != 0) {
        out += " at position ";
        out += std::to_string(offset_);
      }
      if (!context_.empty()) {
        out += ", ";
        out += context_;
      }
      if (!is_origin(context_mark_) && (context_mark_.line != mark_.line || context_mark_.column != mark_.column)) {
        out += " at ";
        append_position(out, context_mark_);
      }
      return out;
    case Kind::Message:
      if (positioned_ && path_ != ".") {
        out = path_;
        out += ": ";
      }
      out += text_;
      break;
    case Kind::EndOfStream:
      return "EOF while parsing a value";
    case Kind::MoreThanOneDocument:
      return "deserializing from YAML containing more than one document is not supported";
    case Kind::RecursionLimit:
      out = "recursion limit exceeded";
      break;
    case Kind::RepetitionLimit:
      return "repetition limit exceeded";
    case Kind::UnknownAnchor:
      out = "unknown anchor";
      break;
  }
  bool has_mark = kind_ != Kind::Message || positioned_;
  if (has_mark && !is_origin(mark_)) {
    out += " at ";
    append_position(out, mark_);
  }
  return out;
}

}  // namespace zavlek::reading
