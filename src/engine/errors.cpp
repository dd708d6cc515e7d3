#include "engine/errors.h"

namespace tiling {

void ThrowRangeError() { throw Error(kRangeCheckError); }
void ThrowDivisionByZero() { throw Error(kDivisionByZero); }
void ThrowFloatDivisionByZero() { throw Error(kFloatDivisionByZero); }

std::string QuotedMessage(std::string_view text, std::string_view rest) {
  std::string m = "'";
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
