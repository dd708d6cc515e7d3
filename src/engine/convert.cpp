// SPDX-License-Identifier: MIT
#include "engine/convert.h"

#include <cstdio>

#include "engine/errors.h"

namespace tiling {

namespace {
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}
}  // namespace

// `out` is written only on success, so a caller's value survives text that does not read.
bool TryStrToInt(std::string_view text, int32_t& out) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  // The sign comes before the prefix: "-$10" reads as -16.
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // A sign or prefix with no digits after it fails here, as blanks alone do.
  if (i >= text.size()) return false;
  uint64_t value = 0;
  if (hex) {
    for (; i < text.size(); ++i) {
      int d = HexDigit(text[i]);
      if (d < 0) return false;
      value = value * 16 + static_cast<uint64_t>(d);
      // Checking after each digit keeps `value` far below 64 bits, so text of any length cannot
      // wrap it.
      if (value > 0xFFFFFFFFull) return false;
    }
    auto bits = static_cast<uint32_t>(value);
    // Negation wraps modulo 2^32: "-$1" becomes 0xFFFFFFFF, which is -1, the same as "$FFFFFFFF".
    if (negative) bits = 0u - bits;
    out = static_cast<int32_t>(bits);
    return true;
  }
  for (; i < text.size(); ++i) {
    char ch = text[i];
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + static_cast<uint64_t>(ch - '0');
    // Lets 2147483648 through because "-2147483648" is valid; without a sign it is refused below.
    if (value > 2147483648ull) return false;
  }
  if (negative) {
    out = static_cast<int32_t>(-static_cast<int64_t>(value));
    return true;
  }
  if (value > 2147483647ull) return false;
  out = static_cast<int32_t>(value);
  return true;
}

int32_t StrToInt(std::string_view text) {
  int32_t v = 0;
  if (!TryStrToInt(text, v)) ThrowInvalidInteger(text);
  return v;
}

int32_t StrToIntDef(std::string_view text, int32_t fallback) {
  int32_t v = 0;
  return TryStrToInt(text, v) ? v : fallback;
}

int32_t HexToInt(std::string_view text) {
  uint32_t result = 0;
  for (char ch : text) {
    int d = HexDigit(ch);
    // Unsigned, so digits beyond eight push the oldest out: "123456789" gives 0x23456789.
    result = (result << 4) + static_cast<uint32_t>(d < 0 ? 0 : d);
  }
  return static_cast<int32_t>(result);
}

std::string ColorToHex(int32_t color) {
  char buf[16];
  // Negative values print eight digits: -1 gives "FFFFFFFF".
  std::snprintf(buf, sizeof buf, "%06X", static_cast<uint32_t>(color));
  return buf;
}

// The result can be negative: (4, -6) goes to (-6, 4), (4, -2), (-2, 0) and returns -2.
int32_t GCD(int32_t a, int32_t b) {
  while (b != 0) {
    // INT32_MIN rem -1 is 0 but overflows in C++; every other remainder is exact.
    int32_t r = (b == -1) ? 0 : a % b;
    a = b;
    b = r;
  }
  return a;
}

int32_t ArrayGCD(std::span<const int32_t> values) {
  if (values.empty()) ThrowRangeError();
  // A single value comes back unchanged, sign included.
  int32_t g = values[0];
  for (size_t k = 1; k < values.size(); ++k) g = GCD(g, values[k]);
  return g;
}

}  // namespace tiling
