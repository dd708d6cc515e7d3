// SPDX-License-Identifier: MIT
// Errors raised by the engine. Each carries the exact text that the program shows
// to the user in a message box.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tiling {

inline constexpr const char* kRangeCheckError = "Range check error";
inline constexpr const char* kDivisionByZero = "Division by zero";
inline constexpr const char* kFloatDivisionByZero = "Floating point division by zero";

// Every failure of the engine, the reader and the windows' arithmetic is one of
// these. Message() is the message shown to the user, whole: a value quoted in it may
// hold NUL bytes, where what() stops.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message), message_(message) {}
  explicit Error(const char* message) : Error(std::string(message)) {}
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// A message as it is shown: every NUL byte written as the two characters \0, so that
// nothing after it is lost from view.
std::string VisibleMessage(std::string_view message);

[[noreturn]] void ThrowRangeError();
[[noreturn]] void ThrowDivisionByZero();
[[noreturn]] void ThrowFloatDivisionByZero();
// "'<text>'<rest>": the program's form for a message about a value or a name.
std::string QuotedMessage(std::string_view text, std::string_view rest);
// "'<text>' is not a valid integer value"
[[noreturn]] void ThrowInvalidInteger(std::string_view text);
std::string InvalidIntegerMessage(std::string_view text);

}  // namespace tiling
