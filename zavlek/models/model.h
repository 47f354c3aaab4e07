// The contract every top-level document fulfils: after reading, `validate`
// accepts the document or names the first rule it breaks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zavlek::models {

class ValidationError {
 public:
  enum class Form : std::uint8_t { InvalidField, MissingField, OutOfRange, Generic };

  static ValidationError invalid_field(std::string field, std::string message) {
    return ValidationError(Form::InvalidField, std::move(field), std::move(message));
  }
  static ValidationError missing_field(std::string field) {
    return ValidationError(Form::MissingField, std::move(field), {});
  }
  static ValidationError out_of_range(std::string field, std::string message) {
    return ValidationError(Form::OutOfRange, std::move(field), std::move(message));
  }
  static ValidationError generic(std::string message) { return ValidationError(Form::Generic, {}, std::move(message)); }

  Form form() const { return form_; }
  const std::string& field() const { return field_; }
  const std::string& message() const { return message_; }

  std::string display() const {
    switch (form_) {
      case Form::InvalidField:
        return "Field '" + field_ + "' is invalid: " + message_;
      case Form::MissingField:
        return "Missing required field: " + field_;
      case Form::OutOfRange:
        return "Value out of range for field '" + field_ + "': " + message_;
      case Form::Generic:
        return "Generic validation error: " + message_;
    }
    return {};
  }

 private:
  ValidationError(Form form, std::string field, std::string message)
      : form_(form), field_(std::move(field)), message_(std::move(message)) {}

  Form form_;
  std::string field_;
  std::string message_;
};

// The contract of a document record: `validate` accepts it (nothing) or
// names the first rule it breaks. Documents with rules of their own define a
// member `validate()`; every other document is always valid.
template <class Doc>
struct Model {
  static std::optional<ValidationError> validate(const Doc& doc) {
    if constexpr (requires { doc.validate(); })
      return doc.validate();
    else
      return std::nullopt;
  }
};

}  // namespace zavlek::models
