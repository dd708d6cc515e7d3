// SPDX-License-Identifier: MIT
// Text and number helpers shared by the engine, the tile file reader and the windows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tiling {

// The integer reading used for every number typed or stored as text: leading blanks,
// an optional "+" or "-", then either decimal digits running to the end of the text
// (the value must lie in the signed 32-bit range) or hexadecimal digits after "$",
// "x", "X", "0x" or "0X" (up to 32 bits, read as a signed pattern). Returns false for
// any other text, the empty text included.
bool TryStrToInt(std::string_view text, int32_t& out);
// As TryStrToInt, failing with "'<text>' is not a valid integer value".
int32_t StrToInt(std::string_view text);
// As TryStrToInt, giving `fallback` for text that does not read.
int32_t StrToIntDef(std::string_view text, int32_t fallback);

// The colour value of a colour cell: every character is one hexadecimal digit (a
// non-digit counts as 0), the value shifted within 32 bits; see the unit tests.
int32_t HexToInt(std::string_view text);
// Upper-case hexadecimal, at least six digits, leading zeros ("FFFFFF", "0000FF").
std::string ColorToHex(int32_t color);

// Euclid's algorithm with the truncating remainder.
int32_t GCD(int32_t a, int32_t b);
// GCD of all values in order; an empty sequence fails with "Range check error".
int32_t ArrayGCD(std::span<const int32_t> values);

}  // namespace tiling
