// The error of every reader, and how it shows as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zavlek::reading {

// A position in the text. Line and column count from 0, the column in
// characters.
struct TextMark {
  std::uint64_t line = 0;
  std::uint64_t column = 0;
};

class ReadError {
 public:
  ReadError() = default;

  static ReadError message(std::string text) {
    ReadError e(Kind::Message);
    e.text_ = std::move(text);
    return e;
  }
  static ReadError message_at(std::string text, TextMark mark, std::string path) {
    ReadError e = message(std::move(text));
    e.positioned_ = true;
    e.mark_ = mark;
    e.path_ = std::move(path);
    return e;
  }
  static ReadError syntax(std::string problem, TextMark problem_mark, std::uint64_t problem_offset, std::string context,
                          TextMark context_mark) {
    ReadError e(Kind::Syntax);
    e.text_ = std::move(problem);
    e.mark_ = problem_mark;
    e.offset_ = problem_offset;
    e.context_ = std::move(context);
    e.context_mark_ = context_mark;
    return e;
  }
  static ReadError end_of_stream() { return ReadError(Kind::EndOfStream); }
  static ReadError more_than_one_document() { return ReadError(Kind::MoreThanOneDocument); }
  static ReadError recursion_limit(TextMark mark) {
    ReadError e(Kind::RecursionLimit);
    e.mark_ = mark;
    return e;
  }
  static ReadError repetition_limit() { return ReadError(Kind::RepetitionLimit); }
  static ReadError unknown_anchor(TextMark mark) {
    ReadError e(Kind::UnknownAnchor);
    e.mark_ = mark;
    return e;
  }

  // A message that no reader has given a position yet.
  bool needs_position() const { return kind_ == Kind::Message && !positioned_; }
  const std::string& text() const { return text_; }
  const std::string& path() const { return path_; }

  // Gives an unpositioned message its position; the first one given stays.
  void attach(TextMark mark, std::string path) {
    if (!needs_position()) return;
    positioned_ = true;
    mark_ = mark;
    path_ = std::move(path);
  }

  // The text a caller sees.
  std::string display() const;

 private:
  enum class Kind : std::uint8_t {
    None,
    Syntax,
    Message,
    EndOfStream,
    MoreThanOneDocument,
    RecursionLimit,
    RepetitionLimit,
    UnknownAnchor,
  };

  explicit ReadError(Kind kind) : kind_(kind) {}

  Kind kind_ = Kind::None;
  bool positioned_ = false;
  TextMark mark_;
  std::uint64_t offset_ = 0;
  TextMark context_mark_;
  std::string text_;
  std::string context_;
  std::string path_;
};

}  // namespace zavlek::reading
