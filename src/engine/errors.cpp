#include "engine/errors.h"

namespace tiling {

void ThrowRangeError() { throw Error(kRangeCheckError); }
void ThrowDivisionByZero() { throw Error(kDivisionByZero); }
void ThrowFloatDivisionByZero() { throw Error(kFloatDivisionByZero); }

std::string InvalidIntegerMessage(std::string_view text) {
  std::string m = "'";
  m.append(text);
  m += "' is not a valid integer value";
  return m;
}

void ThrowInvalidInteger(std::string_view text) { throw Error(InvalidIntegerMessage(text)); }

}  // namespace tiling
