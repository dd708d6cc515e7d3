// SPDX-License-Identifier: MIT
// Integer and colour text conversion, and the greatest common divisor.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "engine/errors.h"
#include "support/engine_support.h"

namespace tiling {
namespace {

using test::ErrorOf;

// Checks the strict integer reader, the lenient hexadecimal colour reader, the colour writer and
// the greatest common divisor against tables of worked values. Each table is a list of small
// structs fed to a parameterised test, so a new case needs only a new row. The integer rows go
// through three entry points that must agree on which texts read and to what value. The colour
// writer is also fed back into the colour reader, and the array form of the divisor is checked as
// a fold over its sequence.
struct IntCase {
  const char* text;
  std::optional<int32_t> value;  // nullopt: the text does not read
};

class IntegerReading : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntegerReading, TryStrToIntStrToIntAndDefaultAgree) {
  const IntCase& c = GetParam();
  // No row expects 12345, so a reader that reports success without storing a value fails the
  // comparison below.
  int32_t out = 12345;
  const bool ok = TryStrToInt(c.text, out);
  // A mismatch ends the case here, because the branch below is chosen by the expected outcome and
  // not by ok.
  ASSERT_EQ(ok, c.value.has_value());
  if (c.value) {
    EXPECT_EQ(out, *c.value);
    EXPECT_EQ(StrToInt(c.text), *c.value);
    EXPECT_EQ(StrToIntDef(c.text, -77), *c.value);
  } else {
    // The message quotes the text unchanged, blanks included: "42 " gives '42 ' with its trailing
    // space.
    EXPECT_EQ(ErrorOf([&] { StrToInt(c.text); }), std::string("'") + c.text + "' is not a valid integer value");
    EXPECT_EQ(StrToIntDef(c.text, -77), -77);
  }
}

// Leading spaces are skipped, but inner or trailing ones refuse the text. Range is judged by value
// and not by digit count: twenty digits with leading zeros still read as INT32_MAX, while
// 4294967296, which would wrap to 0 in 32 bits, is refused.
INSTANTIATE_TEST_SUITE_P(
    Decimal, IntegerReading,
    ::testing::Values(IntCase{"0", 0}, IntCase{"42", 42}, IntCase{" 42", 42}, IntCase{"   7", 7}, IntCase{"+5", 5},
                      IntCase{"-5", -5}, IntCase{"  -12", -12}, IntCase{"-0", 0}, IntCase{"007", 7},
                      IntCase{"00000000002147483647", INT32_MAX}, IntCase{"2147483647", INT32_MAX},
                      IntCase{"-2147483648", INT32_MIN}, IntCase{"2147483648", std::nullopt},
                      IntCase{"-2147483649", std::nullopt}, IntCase{"4294967296", std::nullopt},
                      IntCase{"99999999999999999999", std::nullopt}, IntCase{"", std::nullopt},
                      IntCase{" ", std::nullopt}, IntCase{"42 ", std::nullopt}, IntCase{"4 2", std::nullopt},
                      IntCase{"12a", std::nullopt}, IntCase{"abc", std::nullopt}, IntCase{"--", std::nullopt},
                      IntCase{"--1", std::nullopt}, IntCase{"+-1", std::nullopt}, IntCase{"1-2", std::nullopt},
                      IntCase{"- 7", std::nullopt}, IntCase{"-", std::nullopt}, IntCase{"+", std::nullopt},
                      IntCase{"1.5", std::nullopt}));

// Hexadecimal text may fill all 32 bits and is taken as a two's complement pattern, so $FFFFFFFF
// is -1 although decimal 4294967295 lies above INT32_MAX. Leading zeros are free, but $100000000
// needs a 33rd bit and is refused. A prefix without digits does not read.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, IntegerReading,
    ::testing::Values(IntCase{"$FF", 255}, IntCase{"$ff", 255}, IntCase{"0x1f", 31}, IntCase{"0XAB", 171},
                      IntCase{"xA", 10}, IntCase{"X10", 16}, IntCase{" $10", 16}, IntCase{"$7FFFFFFF", INT32_MAX},
                      IntCase{"$FFFFFFFF", -1}, IntCase{"$80000000", INT32_MIN}, IntCase{"$00000000FF", 255},
                      IntCase{"$100000000", std::nullopt}, IntCase{"$", std::nullopt}, IntCase{"0x", std::nullopt},
                      IntCase{"x", std::nullopt}, IntCase{"$G", std::nullopt}, IntCase{"$1G", std::nullopt},
                      IntCase{"$FF ", std::nullopt}, IntCase{"0xx1", std::nullopt}));

// A plain test can share the fixture's name because the parameterised suites are registered with
// the prefixes Decimal/ and Hexadecimal/.
TEST(IntegerReading, NegatedLowestHexPatternHasNoOverflow) {
  // "-$80000000" negates the lowest 32-bit value; it must not overflow (the suite
  // runs under UBSan). Two's complement keeps the value, or the text is refused.
  int32_t out = 0;
  if (TryStrToInt("-$80000000", out)) {
    EXPECT_EQ(out, INT32_MIN);
  }
  // The sign comes before the hexadecimal prefix and negates the value read after it.
  EXPECT_TRUE(TryStrToInt("-$10", out));
  EXPECT_EQ(out, -16);
}

struct HexCase {
  const char* text;
  int32_t value;
};

class HexToIntCases : public ::testing::TestWithParam<HexCase> {};

// Unlike the integer reader, this one refuses none of the table's texts, so a typing error yields
// a number and not an error.
TEST_P(HexToIntCases, ReadsEveryCharacterAsOneDigit) { EXPECT_EQ(HexToInt(GetParam().text), GetParam().value); }

// A character that is no hexadecimal digit counts as 0 but still takes a place: "red" is 0, 14,
// 13, giving 14 x 16 + 13 = 237. Beyond eight digits the highest are lost, so "123456789" keeps
// 0x23456789.
INSTANTIATE_TEST_SUITE_P(Colours, HexToIntCases,
                         ::testing::Values(HexCase{"008080", 32896}, HexCase{"0000FF", 255},
                                           HexCase{"ff0000", 16711680}, HexCase{"red", 237}, HexCase{"", 0},
                                           HexCase{"FFFFFFFF", -1}, HexCase{"#0000FF", 255},
                                           HexCase{"80000000", INT32_MIN}, HexCase{"7fffffff", INT32_MAX},
                                           HexCase{"123456789", 0x23456789}, HexCase{"FFFFFFFFFF", -1}, HexCase{"g", 0},
                                           HexCase{"1G", 16}, HexCase{"1 2", 0x102}, HexCase{"aBcDeF", 0xABCDEF}));

// Six is a minimum width, not a limit: 0x1234567 keeps its seven digits, and a negative value is
// written as its eight-digit 32-bit pattern.
TEST(ColorToHex, SixUpperCaseDigitsAtLeast) {
  EXPECT_EQ(ColorToHex(0), "000000");
  EXPECT_EQ(ColorToHex(255), "0000FF");
  EXPECT_EQ(ColorToHex(32896), "008080");
  EXPECT_EQ(ColorToHex(0xFFFFFF), "FFFFFF");
  EXPECT_EQ(ColorToHex(0xABCDEF), "ABCDEF");
  EXPECT_EQ(ColorToHex(0x1234567), "1234567");
  EXPECT_EQ(ColorToHex(-1), "FFFFFFFF");
  EXPECT_EQ(ColorToHex(INT32_MIN), "80000000");
}

// Only value to text and back is exact; "#0000FF" reads as 255 but is written as "0000FF".
TEST(ColorToHex, RoundTripsThroughHexToInt) {
  for (int32_t c : {0, 1, 255, 32896, 0xFFFFFF, 0x00123456, INT32_MAX, -1, INT32_MIN})
    EXPECT_EQ(HexToInt(ColorToHex(c)), c) << c;
}

struct GcdCase {
  int32_t a, b, gcd;
};

class GcdCases : public ::testing::TestWithParam<GcdCase> {};

TEST_P(GcdCases, EuclidWithTruncatingRemainder) { EXPECT_EQ(GCD(GetParam().a, GetParam().b), GetParam().gcd); }

// The sign follows from the remainders: (4, -6) goes to (-6, 4), (4, -2) and (-2, 0), giving -2,
// while (-4, 6) ends at 2. Callers cannot count on a positive result.
INSTANTIATE_TEST_SUITE_P(Values, GcdCases,
                         ::testing::Values(GcdCase{12, 18, 6}, GcdCase{18, 12, 6}, GcdCase{0, 5, 5}, GcdCase{7, 0, 7},
                                           GcdCase{0, 0, 0}, GcdCase{1, 20, 1}, GcdCase{-4, 6, 2}, GcdCase{4, -6, -2},
                                           GcdCase{-4, -6, -2}, GcdCase{-6, 0, -6},
                                           GcdCase{INT32_MAX, INT32_MAX, INT32_MAX},
                                           // The lowest value: its remainder by -1 is 0, not an overflow.
                                           GcdCase{INT32_MIN, -1, -1}, GcdCase{-1, INT32_MIN, -1},
                                           GcdCase{INT32_MIN, 0, INT32_MIN}, GcdCase{INT32_MIN, INT32_MIN, INT32_MIN},
                                           GcdCase{INT32_MIN, 6, -2}));

// An empty sequence has no first value to start from and raises an error, whereas a sequence
// holding just 0 gives 0.
TEST(ArrayGCD, EmptySequenceIsARangeError) {
  EXPECT_EQ(ErrorOf([] { ArrayGCD(std::span<const int32_t>{}); }), "Range check error");
}

TEST(ArrayGCD, FoldsInOrderAndIgnoresZeros) {
  struct Case {
    std::vector<int32_t> values;
    int32_t gcd;
  };
  // Zeros leave the running divisor as it is: 0, 6, 0, 4 runs through 6 and 6 to 2. A single value
  // comes back with its sign.
  const std::vector<Case> cases = {
      {{5}, 5},          {{0}, 0},          {{-5}, -5},     {{4, 6, 10, 15}, 1}, {{12, 18}, 6},         {{0, 0}, 0},
      {{0, 6, 0, 4}, 2}, {{4, 6, 0, 0}, 2}, {{0, 0, 9}, 9}, {{-4, -6}, -2},      {{INT32_MIN, -1}, -1},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int32_t v : c.values) text += std::to_string(v) + " ";
    EXPECT_EQ(ArrayGCD(c.values), c.gcd) << text;
  }
}

}  // namespace
}  // namespace tiling
