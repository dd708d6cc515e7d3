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
// these; what() is the message shown to the user.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowRangeError();
[[noreturn]] void ThrowDivisionByZero();
[[noreturn]] void ThrowFloatDivisionByZero();
// "'<text>'<rest>": the program's form for a message about a value or a name.
std::string QuotedMessage(std::string_view text, std::string_view rest);
// "'<text>' is not a valid integer value"
[[noreturn]] void ThrowInvalidInteger(std::string_view text);
std::string InvalidIntegerMessage(std::string_view text);

}  // namespace tiling
