// SPDX-License-Identifier: MIT
#include "engine/errors.h"

namespace tiling {

void ThrowRangeError() { throw Error(kRangeCheckError); }
void ThrowDivisionByZero() { throw Error(kDivisionByZero); }
void ThrowFloatDivisionByZero() { throw Error(kFloatDivisionByZero); }

std::string VisibleMessage(std::string_view message) {
  std::string shown;
  // Only a first guess at the size: each NUL byte makes the result one character longer, so the
  // string may still grow.
  shown.reserve(message.size());
  for (char ch : message) {
    if (ch == '\0')
      shown += "\\0";
    else
      shown += ch;
  }
  return shown;
}

std::string QuotedMessage(std::string_view text, std::string_view rest) {
  std::string m = "'";
  // Appended by the view's length, so NUL bytes inside the text are kept; VisibleMessage is what
  // makes them readable.
  m.append(text);
  m += '\'';
  m.append(rest);
  return m;
}

std::string InvalidIntegerMessage(std::string_view text) {
  return QuotedMessage(text, " is not a valid integer value");
}

void ThrowInvalidInteger(std::string_view text) { throw Error(InvalidIntegerMessage(text)); }

}  // namespace tiling
