//===- FVIntTest.cpp - Four-valued integers tests -------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FVInt.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/raw_ostream.h"

#include "gtest/gtest.h"

#include <random>
#include <string>

using namespace korvi;
using llvm::APInt;
using llvm::APSInt;

namespace korvi {
// Shows a failing value as its width and its two bit vectors.
void PrintTo(const FVInt &fvint, std::ostream *os) {
  *os << fvint.getBitWidth() << "-bit value 0x"
      << llvm::toString(fvint.getValue(), 16, false) << " unknown 0x"
      << llvm::toString(fvint.getUnknown(), 16, false);
}
} // namespace korvi

namespace {

// Builds a value from its two bit planes. A clear `unknown` bit leaves the `value` bit as a plain
// 0 or 1; a set one turns value 0 into X and value 1 into Z. So `makeFV(8, 0x0F, 0xF0)` is
// XXXX1111 and `makeFV(8, 0xF0, 0xF0)` is ZZZZ0000. Both arguments hold 64 bits, so wider values
// get known zeros above them.
FVInt makeFV(unsigned width, uint64_t value, uint64_t unknown) {
  return FVInt(APInt(width, value), APInt(width, unknown));
}

/// The digits of `fvint`, or "<fail>" when it has none in `radix`.
std::string digitsOf(const FVInt &fvint, unsigned radix, bool upperCase) {
  llvm::SmallString<64> out;
  if (!fvint.tryToString(out, radix, upperCase))
    return "<fail>";
  return out.str().str();
}

std::string printed(const FVInt &fvint) {
  std::string text;
  // The stream is a temporary that ends with this statement, so `text` is complete before it is
  // returned.
  llvm::raw_string_ostream(text) << fvint;
  return text;
}

/// Whether `a` and `b` have the same bits once both are zero-extended to the
/// wider width.
bool sameBits(const FVInt &a, const FVInt &b) {
  // Parsed values are as wide as their digit count implies, not as wide as the value that was
  // printed: 65 bits can print as 17 hexadecimal digits and read back as 68 bits. `operator==`
  // rejects unequal widths, so the round-trip tests compare through this helper. Taking the larger
  // width means neither side loses bits.
  unsigned width = std::max(a.getBitWidth(), b.getBitWidth());
  return a.zext(width) == b.zext(width);
}

//===----------------------------------------------------------------------===//
// Value model
//===----------------------------------------------------------------------===//

TEST(FVIntTest, EncodesFourValuesPerBit) {
  // Bits 3..0 are Z, X, 1, 0.
  FVInt fvint(APInt(4, 0b1010), APInt(4, 0b1100));
  EXPECT_EQ(fvint.getBitWidth(), 4u);
  EXPECT_TRUE(fvint.hasUnknown());
  EXPECT_EQ(fvint.getBit(0), FVInt::Bit::Zero);
  EXPECT_EQ(fvint.getBit(1), FVInt::Bit::One);
  EXPECT_EQ(fvint.getBit(2), FVInt::Bit::X);
  EXPECT_EQ(fvint.getBit(3), FVInt::Bit::Z);

  // Starts from a known zero, so `setBit` has to write both planes: X needs the unknown bit alone,
  // Z needs the unknown and the value bit.
  FVInt rebuilt(APInt(4, 0));
  for (unsigned i = 0; i < 4; ++i)
    rebuilt.setBit(i, fvint.getBit(i));
  EXPECT_EQ(rebuilt, fvint);

  // The constructor with one argument leaves the unknown plane clear at the same width.
  FVInt known(APInt(8, 42));
  EXPECT_FALSE(known.hasUnknown());
  EXPECT_EQ(known.getUnknown(), APInt(8, 0));
  EXPECT_EQ(known.getValue(), APInt(8, 42));
}

TEST(FVIntTest, Negate) {
  // Known values negate modulo 2 to the width: 0x05 becomes 0x100 - 0x05 = 0xFB, while 0 and 0x80
  // map to themselves. A single X or Z bit turns the whole result into X, which is value 0 with
  // all unknown bits set, so a Z in the operand does not survive as Z.
  struct Case {
    unsigned width;
    uint64_t value, unknown;
    uint64_t negatedValue, negatedUnknown;
  } cases[] = {
      {8, 1, 0, 0xFF, 0},       {8, 0, 0, 0, 0},          {8, 0x80, 0, 0x80, 0},
      {8, 0x05, 0, 0xFB, 0},    {8, 0x01, 0x01, 0, 0xFF}, // One Z bit.
      {8, 0x00, 0x80, 0, 0xFF},                           // One X bit.
      {1, 1, 0, 1, 0},
  };
  for (const Case &c : cases) {
    FVInt fvint = makeFV(c.width, c.value, c.unknown);
    fvint.negate();
    EXPECT_EQ(fvint, makeFV(c.width, c.negatedValue, c.negatedUnknown))
        << c.width << "-bit value " << c.value << " unknown " << c.unknown;
  }

  // Minus one over 130 bits is all ones, which comes out only if the operation reaches all three
  // words and keeps the partial top word within the width.
  FVInt wide(APInt(130, 1));
  wide.negate();
  EXPECT_EQ(wide, FVInt(APInt::getAllOnes(130)));

  FVInt empty(APInt::getZero(0));
  empty.negate();
  EXPECT_EQ(empty, FVInt(APInt::getZero(0)));
}

TEST(FVIntTest, ExtendAndTruncate) {
  // Zero extension adds known zeros even above an X. Sign extension copies the top bit in both
  // planes, so a top X or Z spreads: Z000 extended to six bits is ZZZ000. Truncation cuts both
  // planes alike, so unknown 0xF0 cut to six bits leaves 0x30.
  FVInt allX = makeFV(8, 0, 0xFF);
  EXPECT_EQ(allX.zext(9), makeFV(9, 0, 0x0FF));
  EXPECT_EQ(allX.zext(8), allX);
  EXPECT_EQ(allX.sext(10), makeFV(10, 0, 0x3FF));
  EXPECT_EQ(makeFV(4, 0b1000, 0b1000).sext(6), makeFV(6, 0b111000, 0b111000));
  EXPECT_EQ(makeFV(8, 0x0F, 0xF0).trunc(6), makeFV(6, 0x0F, 0x30));
  EXPECT_EQ(FVInt(APInt::getZero(0)).zext(3), makeFV(3, 0, 0));
  // A zero-width value has no sign bit: it extends to a known 0, also to
  // widths of several words.
  EXPECT_EQ(FVInt(APInt::getZero(0)).sext(3), makeFV(3, 0, 0));
  EXPECT_EQ(FVInt(APInt::getZero(0)).sext(130),
            FVInt(APInt::getZero(130), APInt::getZero(130)));
}

TEST(FVIntTest, EqualityNeedsEqualWidths) {
  // This equality is structural and returns a plain bool: width, value plane and unknown plane
  // must all agree. It differs from `logicalEq`, which yields a four-valued bit and can answer X.
  EXPECT_NE(makeFV(4, 1, 0), makeFV(8, 1, 0));
  EXPECT_NE(makeFV(4, 0, 1), makeFV(4, 1, 1)); // X is not Z.
  EXPECT_NE(makeFV(4, 1, 0), makeFV(4, 1, 1)); // 1 is not Z.
  EXPECT_EQ(makeFV(4, 9, 3), makeFV(4, 9, 3));
}

TEST(FVIntTest, HashAndDenseMapKeys) {
  // At 70 bits the value takes more than one word, so hashing and copying go past the single-word
  // case.
  FVInt fvint = makeFV(70, 0x123, 0xF0);
  FVInt copy = fvint;
  EXPECT_EQ(hash_value(fvint), hash_value(copy));
  // DenseMap works with `unsigned` hashes, so the map's hash is expected to be the low part of the
  // wider `hash_value`.
  EXPECT_EQ(llvm::DenseMapInfo<FVInt>::getHashValue(copy),
            static_cast<unsigned>(size_t(hash_value(fvint))));
  // The value bits of unknown positions take part.
  EXPECT_NE(hash_value(makeFV(4, 0, 0xF)), hash_value(makeFV(4, 0xF, 0xF)));

  // Keys that differ only in width, in X against Z, or in being zero-width
  // stay apart.
  FVInt keys[] = {makeFV(4, 1, 0),          makeFV(8, 1, 0),
                  makeFV(4, 0, 0xF),        makeFV(4, 0xF, 0xF),
                  FVInt(APInt::getZero(0)), fvint};
  // DenseMap reserves special key values for its empty and erased slots. Each insertion must
  // report a new entry, which shows that no key here equals an earlier one; the zero-width key
  // matters most, since it has no bits to tell it from a reserved key.
  llvm::DenseMap<FVInt, unsigned> map;
  for (unsigned i = 0; i < std::size(keys); ++i)
    EXPECT_TRUE(map.try_emplace(keys[i], i).second) << "key " << i;
  for (unsigned i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(map.lookup(keys[i]), i) << "key " << i;
  // `copy` equals `fvint`, the last key in the array, so the lookup must find the last index
  // through an equal but separate object.
  EXPECT_EQ(map.lookup(copy), std::size(keys) - 1);
  // Erasing the 4-bit 1 must leave the 8-bit 1 in place, because width is part of the key. This
  // comes after the lookups, which expect all six entries.
  map.erase(keys[0]);
  EXPECT_FALSE(map.contains(keys[0]));
  EXPECT_TRUE(map.contains(keys[1]));
}

TEST(FVIntTest, SextZeroWidth) {
  // With no sign bit to copy, the zero-width input extends to 0. Other widths follow ordinary sign
  // extension: 1000 becomes 11111000 and 0111 stays 7.
  EXPECT_EQ(sextZeroWidth(APInt::getZero(0), 8), APInt(8, 0));
  EXPECT_EQ(sextZeroWidth(APInt(4, 0b1000), 8), APInt(8, 0b11111000));
  EXPECT_EQ(sextZeroWidth(APInt(4, 0b0111), 8), APInt(8, 0b0111));
}

TEST(FVIntTest, ExtOrTruncZeroWidth) {
  // The signedness of the input selects the extension and is carried into the result: 0x80 widened
  // to 16 bits is 0xFF80 when signed and 0x0080 when unsigned. Narrowing keeps the low bits
  // whatever the sign, so 0x1234 becomes 0x34.
  struct Case {
    APSInt input;
    unsigned width;
    APSInt expected;
  } cases[] = {
      {APSInt(APInt::getZero(0), /*isUnsigned=*/false), 4,
       APSInt(APInt(4, 0), false)},
      {APSInt(APInt::getZero(0), /*isUnsigned=*/true), 4,
       APSInt(APInt(4, 0), true)},
      {APSInt(APInt(8, -1, /*isSigned=*/true), false), 4,
       APSInt(APInt(4, 0xF), false)},
      {APSInt(APInt(8, 255), true), 16, APSInt(APInt(16, 255), true)},
      {APSInt(APInt(8, 0x80), false), 16, APSInt(APInt(16, 0xFF80), false)},
      {APSInt(APInt(8, 0x80), true), 16, APSInt(APInt(16, 0x80), true)},
      {APSInt(APInt(16, 0x1234), true), 8, APSInt(APInt(8, 0x34), true)},
  };
  for (const Case &c : cases) {
    APSInt result = extOrTruncZeroWidth(c.input, c.width);
    EXPECT_EQ(result.getBitWidth(), c.width);
    EXPECT_EQ(result.isUnsigned(), c.expected.isUnsigned());
    // APSInt's own comparison requires both sides to have the same signedness, so the flag is
    // checked separately above and the bits are compared as plain APInts.
    EXPECT_EQ(APInt(result), APInt(c.expected)) << "to width " << c.width;
  }
}

//===----------------------------------------------------------------------===//
// Reading digit strings
//===----------------------------------------------------------------------===//

TEST(FVIntTest, FromStringReadsDigits) {
  // The result width is the number of digits times the bits one digit needs, rounded up: "255" in
  // radix 10 takes 3 * 4 = 12 bits, "w" in radix 33 takes 6. Leading zeros count, so "000" in
  // hexadecimal is 12 bits wide. In radixes that are powers of two, an x or z digit fills all its
  // bits: octal "7x" is 111xxx.
  struct Case {
    const char *text;
    unsigned radix;
    unsigned width;
    uint64_t value, unknown;
  } cases[] = {
      {"1010", 2, 4, 0b1010, 0},
      {"01XZ", 2, 4, 0b0101, 0b0011},
      {"01xz", 2, 4, 0b0101, 0b0011},
      {"xZ", 16, 8, 0x0F, 0xFF},
      {"7x", 8, 6, 0b111000, 0b000111},
      {"FF", 16, 8, 0xFF, 0},
      {"fF", 16, 8, 0xFF, 0},
      {"000", 16, 12, 0, 0},
      {"0x1F", 16, 16, 0x001F, 0x0F00}, // No C prefix: "x" is a digit of X.
      {"vZ3", 32, 15, 0b11111'11111'00011, 0b00000'11111'00000},
      {"3210", 4, 8, 0b11100100, 0},
      {"255", 10, 12, 255, 0},
      {"0", 10, 4, 0, 0},
      {"10", 3, 4, 3, 0},
      {"w", 33, 6, 32, 0},
      {"Y", 35, 6, 34, 0},
      {"ya", 36, 12, 34 * 36 + 10, 0},
      // Runs of decimal digits are folded into the result across a word.
      {"18446744073709551615", 10, 80, ~uint64_t(0), 0},
  };
  for (const Case &c : cases) {
    std::optional<FVInt> fvint = FVInt::tryFromString(c.text, c.radix);
    // The next check dereferences the optional, so a failed parse has to end the test here.
    ASSERT_TRUE(fvint) << c.text << " in radix " << c.radix;
    EXPECT_EQ(*fvint, makeFV(c.width, c.value, c.unknown))
        << c.text << " in radix " << c.radix;
  }
}

TEST(FVIntTest, FromStringRejectsInvalidText) {
  struct Case {
    // A StringRef carries its length, which lets the last case hold an embedded NUL. As a C string
    // it would end after the "1" and read as a valid number.
    llvm::StringRef text;
    unsigned radix;
  } cases[] = {
      {"", 16},
      {"12x", 10},
      {"19", 8},
      {"1_0", 2},
      {"zz", 36},
      {"x", 10},
      {"2", 2},
      {"g", 16},
      {"y", 34},
      {"-1", 10},
      {"+1", 10},
      {" 1", 10},
      {"1 ", 10},
      {"1,0", 10},
      {"1", 0},
      {"1", 1},
      {"1", 37},
      {"0\xff", 16},
      {llvm::StringRef("1\0", 2), 10},
  };
  // The texts fail for different reasons: no digits at all, a digit not below the radix ("y" is
  // 34, too large for radix 34), an x or z in a radix that is not a power of two, signs, blanks
  // and separators, and radixes outside 2 to 36.
  for (const Case &c : cases)
    EXPECT_FALSE(FVInt::tryFromString(c.text, c.radix))
        << '"' << c.text.str() << "\" in radix " << c.radix;
}

TEST(FVIntTest, FromStringAcceptsOnlyAlphanumerics) {
  for (unsigned c = 0; c < 256; ++c) {
    // Where `char` is signed, byte values from 128 on become negative here, so the loop also feeds
    // the parser characters that must not be taken for small digit values.
    char ch = static_cast<char>(c);
    bool isAlnum = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') ||
                   (ch >= 'A' && ch <= 'Z');
    // Letters and digits are left out because whether they are accepted depends on the radix; the
    // tables above cover them.
    if (isAlnum)
      continue;
    // The explicit length of 1 is needed because `ch` is not followed by a terminator, and because
    // the NUL character is itself one of the inputs.
    for (unsigned radix : {2, 10, 16, 32, 36})
      EXPECT_FALSE(FVInt::tryFromString(llvm::StringRef(&ch, 1), radix))
          << "character " << c << " in radix " << radix;
  }
  // Upper and lower case read alike.
  for (char ch = 'a'; ch <= 'z'; ++ch) {
    char upper = ch - 'a' + 'A';
    // Comparing the optionals also covers letters that are refused: in radix 32 "w" would be 32,
    // so both cases must give no value. In radix 32 "x" and "z" are unknown digits, while in radix
    // 36 they are refused.
    for (unsigned radix : {32, 36})
      EXPECT_EQ(FVInt::tryFromString(llvm::StringRef(&ch, 1), radix),
                FVInt::tryFromString(llvm::StringRef(&upper, 1), radix))
          << ch << " in radix " << radix;
  }
}

TEST(FVIntTest, FromStringMatchesAPIntOnWideValues) {
  // Octal digits straddle word boundaries; decimal takes several runs.
  std::mt19937_64 rng(7);
  for (unsigned radix : {2, 8, 10, 16, 36}) {
    // The generator has a fixed seed, so each run builds the same 150 digits per radix and a
    // failure can be reproduced.
    std::string text;
    for (unsigned i = 0; i < 150; ++i)
      text.push_back("0123456789abcdefghijklmnopqrstuvwxyz"[rng() % radix]);
    // "x" and "z" are never digit values.
    std::replace(text.begin(), text.end(), 'x', 'y');
    // Only radix 36 can draw these letters, as digits 33 and 35. The substitute "y" is digit 34
    // and valid there, so both parsers read the same number.
    std::replace(text.begin(), text.end(), 'z', 'y');
    std::optional<FVInt> fvint = FVInt::tryFromString(text, radix);
    ASSERT_TRUE(fvint) << text;
    // This repeats the parser's width rule, 150 * 4 = 600 bits in decimal and 150 * 6 = 900 in
    // radix 36. The equality below needs the same width on both sides, and APInt needs enough room
    // for the text.
    unsigned width = 150 * llvm::Log2_32_Ceil(radix);
    EXPECT_EQ(*fvint, FVInt(APInt(width, text, radix))) << radix;
  }
}

//===----------------------------------------------------------------------===//
// Writing digit strings
//===----------------------------------------------------------------------===//

TEST(FVIntTest, ToStringWritesDigits) {
  // In a power-of-two radix each digit must be fully known, all X or all Z; a mixed digit makes
  // the conversion fail, and so does an unknown top digit with fewer bits than the radix uses.
  // Other radixes accept only known values. Leading zero digits are dropped, so 0000XXXX prints as
  // "X" in hexadecimal. Known values follow plain arithmetic: 255 is 7 * 36 + 3, hence "73" in
  // radix 36.
  struct Case {
    unsigned width;
    uint64_t value, unknown;
    unsigned radix;
    bool upperCase;
    const char *expected;
  } cases[] = {
      {8, 0x0F, 0xF0, 16, true, "XF"},
      {8, 0x0F, 0xF0, 16, false, "xf"},
      {8, 0x0F, 0xF0, 10, true, "<fail>"},
      {8, 0x0F, 0xF0, 2, true, "XXXX1111"},
      {8, 0xF0, 0xF0, 16, true, "Z0"},
      {8, 0x00, 0x0F, 16, true, "X"},
      {8, 0x00, 0x01, 16, true, "<fail>"}, // Part of a digit unknown.
      {8, 0x00, 0x01, 2, true, "X"},
      {4, 0b0011, 0xF, 16, true, "<fail>"}, // X and Z in one digit.
      {4, 0b0011, 0xF, 2, false, "xxzz"},
      {6, 0, 0x3F, 16, true, "<fail>"}, // The top digit reaches above.
      {6, 0, 0x3F, 8, true, "XX"},
      {6, 0x3F, 0x3F, 2, true, "ZZZZZZ"},
      {5, 0x10, 0x10, 4, true, "<fail>"},
      {10, 0x3FF, 0, 32, true, "VV"},
      {10, 0x3FF, 0x3E0, 32, false, "zv"},
      {8, 255, 0, 10, true, "255"},
      {8, 255, 0, 16, false, "ff"},
      {8, 255, 0, 2, true, "11111111"},
      {8, 255, 0, 8, true, "377"},
      {8, 255, 0, 36, true, "73"},
      {8, 255, 0, 3, true, "100110"},
      {8, 0x35, 0, 4, true, "311"},
      {8, 0x01, 0x20, 16, true, "<fail>"},
      {8, 0, 0, 10, true, "0"},
      {8, 0, 0, 16, true, "0"},
      {8, 0, 0, 7, true, "0"},
      {64, ~uint64_t(0), 0, 10, true, "18446744073709551615"},
      {64, 0, 0, 0, true, "<fail>"},
      {64, 0, 0, 1, true, "<fail>"},
      {64, 0, 0, 37, true, "<fail>"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(
        digitsOf(makeFV(c.width, c.value, c.unknown), c.radix, c.upperCase),
        c.expected)
        << c.width << "-bit value " << c.value << " unknown " << c.unknown
        << " in radix " << c.radix;

  // A value without bits still prints one digit. Reading that "0" back gives a value with bits, so
  // zero width does not survive a round trip through text.
  FVInt empty(APInt::getZero(0));
  for (unsigned radix : {2, 10, 16})
    EXPECT_EQ(digitsOf(empty, radix, true), "0");
}

TEST(FVIntTest, ToStringAppendsOrLeavesOutputAlone) {
  llvm::SmallString<16> out("abc");
  EXPECT_TRUE(makeFV(8, 0xFF, 0).tryToString(out, 16, true));
  EXPECT_EQ(out, "abcFF");
  // Fails before any digit, after some digits, and on the top digit.
  for (FVInt fvint :
       {makeFV(8, 0, 0x01), makeFV(8, 0x0F, 0x10), makeFV(6, 0x01, 0x30)}) {
    // The text is reset for each value so that digits left by one failure cannot affect the next.
    // For value 0x0F with unknown 0x10, the low digit F is convertible and the upper one is not,
    // and still no partial output may remain.
    out = "abc";
    EXPECT_FALSE(fvint.tryToString(out, 16, true));
    EXPECT_EQ(out, "abc");
  }
  out = "abc";
  // Here the hexadecimal form would exist, "X0", but decimal has no digit for unknown bits, so
  // this is the failure path of the other kind of radix.
  EXPECT_FALSE(makeFV(8, 0, 0xF0).tryToString(out, 10, true));
  EXPECT_EQ(out, "abc");
}

TEST(FVIntTest, ToStringMatchesAPIntOnKnownValues) {
  std::mt19937_64 rng(11);
  // The widths sit on both sides of a 64-bit word boundary, then go on to several words.
  for (unsigned width : {1u, 63u, 64u, 65u, 200u, 1000u}) {
    llvm::SmallVector<uint64_t> words(APInt::getNumWords(width));
    for (uint64_t &word : words)
      word = rng();
    // The words are filled with random bits throughout; APInt drops those above `width`, so at 65
    // bits just one bit of the second word remains.
    APInt value(width, words);
    for (unsigned radix : {2, 8, 10, 16, 36}) {
      for (bool upperCase : {false, true}) {
        llvm::SmallString<64> expected;
        // FVInt digits carry no sign, so the reference must be printed as unsigned too. Otherwise
        // values with the top bit set would get a minus sign.
        value.toString(expected, radix, /*Signed=*/false,
                       /*formatAsCLiteral=*/false, upperCase);
        EXPECT_EQ(digitsOf(FVInt(value), radix, upperCase), expected.str())
            << width << " bits in radix " << radix;
      }
    }
  }
}

TEST(FVIntTest, RoundTripsInPowerOfTwoRadixes) {
  std::mt19937_64 rng(3);
  for (unsigned radix : {2, 4, 8, 16, 32}) {
    unsigned bitsPerDigit = llvm::Log2_32(radix);
    for (unsigned width : {1u, 5u, 63u, 64u, 65u, 129u, 700u}) {
      for (unsigned trial = 0; trial < 8; ++trial) {
        // Whole digits of X or Z among known ones; the partial top digit, if
        // any, stays known.
        FVInt fvint(APInt::getZero(width));
        for (unsigned bit = 0; bit < width; bit += bitsPerDigit) {
          // One draw decides for the whole digit: its lowest bit says whether the digit is
          // unknown, the next whether it is X or Z. Drawing this per bit would mix known and
          // unknown bits in a digit, which has no text form.
          uint64_t r = rng();
          // True when the digit would reach above the value. For 65 bits in hexadecimal, the last
          // digit starts at bit 64 and 64 + 4 > 65; were it unknown, the conversion below would
          // fail.
          bool partial = bit + bitsPerDigit > width;
          for (unsigned i = bit; i < std::min(width, bit + bitsPerDigit); ++i) {
            FVInt::Bit known = (rng() & 1) ? FVInt::Bit::One : FVInt::Bit::Zero;
            FVInt::Bit unknown = (r & 2) ? FVInt::Bit::Z : FVInt::Bit::X;
            fvint.setBit(i, (r & 1) && !partial ? unknown : known);
          }
        }
        for (bool upperCase : {false, true}) {
          llvm::SmallString<64> digits;
          ASSERT_TRUE(fvint.tryToString(digits, radix, upperCase));
          std::optional<FVInt> parsed = FVInt::tryFromString(digits, radix);
          ASSERT_TRUE(parsed) << digits.str().str();
          // The parsed width can be larger than the original, by the padding of a partial top
          // digit, or smaller, when leading zero digits were not printed. Hence the comparison
          // after zero extension.
          EXPECT_TRUE(sameBits(*parsed, fvint))
              << digits.str().str() << " in radix " << radix;
        }
      }
    }
  }
}

TEST(FVIntTest, RoundTripsKnownValuesInOtherRadixes) {
  // These radixes are not powers of two, so X and Z have no digits in them and the random values
  // stay fully known.
  std::mt19937_64 rng(5);
  for (unsigned radix : {3, 10, 33}) {
    for (unsigned width : {7u, 64u, 300u}) {
      llvm::SmallVector<uint64_t> words(APInt::getNumWords(width));
      for (uint64_t &word : words)
        word = rng();
      FVInt fvint(APInt(width, words));
      llvm::SmallString<64> digits;
      ASSERT_TRUE(fvint.tryToString(digits, radix, true));
      std::optional<FVInt> parsed = FVInt::tryFromString(digits, radix);
      ASSERT_TRUE(parsed) << digits.str().str();
      EXPECT_TRUE(sameBits(*parsed, fvint))
          << digits.str().str() << " in radix " << radix;
    }
  }
}

TEST(FVIntTest, WideDecimalMatchesAPInt) {
  // Wide values are converted by divide and conquer; APInt's own
  // conversions give the same digits. The widths split at the top with a
  // short quotient (20000, 70000) and with a long one (30000), and the cases
  // include runs of zeros and nines at the splitting points. At 160000 bits
  // the products split three ways twice, and unequal ones into slices.
  std::mt19937_64 rng(11);
  llvm::SmallVector<APInt> values;
  for (unsigned width : {8000u, 8300u, 20000u, 30000u, 70000u, 160000u}) {
    llvm::SmallVector<uint64_t> words(APInt::getNumWords(width));
    for (uint64_t &word : words)
      word = rng();
    values.push_back(APInt(width, words));
  }
  // 10 ** 12000 needs 39,864 bits, so it fits in 70,000 without wrapping, and 12000 fits in the
  // 16-bit exponent. `getValue` then gives the plain APInt the list holds.
  APInt power = FVInt(APInt(70000, 10))
                    .pow(FVInt(APInt(16, 12000)), false, false)
                    .getValue();
  values.push_back(power);     // 1 and 12000 zeros.
  values.push_back(power - 1); // 12000 nines.
  values.push_back(power + 1);
  // The shift is 70000 - 40000 = 30000 bits, leaving a factor of fewer than 10,000 bits. The
  // product therefore stays below 70,000 bits and remains a multiple of 10 ** 12000: other digits
  // followed by at least 12000 zeros.
  values.push_back(power * power.lshr(power.getBitWidth() - 40000));
  for (const APInt &value : values) {
    llvm::SmallString<64> expected, digits;
    value.toString(expected, 10, /*Signed=*/false);
    ASSERT_TRUE(FVInt(value).tryToString(digits, 10, false));
    // The lengths must match before the digits are compared. The comparison then goes through a
    // bool, so a mismatch reports the width instead of printing two texts of up to about 48,000
    // digits.
    ASSERT_EQ(digits.size(), expected.size());
    EXPECT_TRUE(digits == expected) << "width " << value.getBitWidth();
    std::optional<FVInt> parsed = FVInt::tryFromString(expected, 10);
    ASSERT_TRUE(parsed);
    // The four bits per decimal digit hold for long texts as well: the 12001 digits of 10 ** 12000
    // read as 48,004 bits, more than the number itself needs.
    EXPECT_EQ(parsed->getBitWidth(), 4 * expected.size());
    EXPECT_TRUE(sameBits(*parsed, FVInt(value)));
  }
  // The invalid digit comes last, after 5000 valid ones, so the parser must refuse the text
  // however much of it has already been converted.
  EXPECT_FALSE(FVInt::tryFromString(std::string(5000, '1') + "a", 10));
}

// Known values print in decimal. With unknown bits the value prints in hexadecimal if each digit
// has a form there, and otherwise in binary. Six X bits show that octal is not tried: it would
// give "XX", but the expected text is "XXXXXX", since the top hexadecimal digit is partial.
TEST(FVIntTest, PrintChoosesRadix) {
  EXPECT_EQ(printed(makeFV(8, 255, 0)), "255");
  EXPECT_EQ(printed(makeFV(8, 0x0F, 0xF0)), "XF");
  EXPECT_EQ(printed(makeFV(8, 0xF0, 0xF0)), "Z0");
  EXPECT_EQ(printed(makeFV(8, 0x00, 0x01)), "X");
  EXPECT_EQ(printed(makeFV(6, 0, 0x3F)), "XXXXXX");
  EXPECT_EQ(printed(FVInt(APInt::getZero(0))), "0");
}

//===----------------------------------------------------------------------===//
// Four-valued operations
//===----------------------------------------------------------------------===//

/// The value whose bits, most significant first, are the characters of
/// `bits` ("0", "1", "x", "z").
FVInt bits(llvm::StringRef text) { return *FVInt::tryFromString(text, 2); }

/// The bits of `fvint`, most significant first, one character each.
std::string bin(const FVInt &fvint) {
  std::string text;
  // The test comes before the decrement, so the loop runs from the top bit down to 0 without
  // wrapping the unsigned index, and a zero-width value gives an empty string. The string index
  // relies on the `Bit` enumerators having the values 0 to 3 in the order Zero, One, X, Z.
  for (unsigned i = fvint.getBitWidth(); i-- > 0;)
    text.push_back("01xz"[static_cast<unsigned>(fvint.getBit(i))]);
  return text;
}

/// Every pair of logic values: the left operand runs 0, 1, X, Z in blocks of
/// four, the right one 0, 1, X, Z within each block.
const char *const kAllLhs = "00001111xxxxzzzz";
// Equal positions in the two strings form one pair: position 6 pairs 1 with X, position 9 pairs X
// with 1. Since bitwise operations treat each bit alone, one operation on the two 16-bit values
// yields a complete truth table.
const char *const kAllRhs = "01xz01xz01xz01xz";

TEST(FVIntTest, BitwiseTruthTables) {
  struct Case {
    const char *name;
    // The lambdas capture nothing, so they convert to this plain function pointer and one loop can
    // run both the operators and the `xnor` method. In the expected tables, a known 0 decides AND
    // and a known 1 decides OR even against X or Z, while XOR and XNOR give X for any unknown
    // input.
    FVInt (*op)(const FVInt &, const FVInt &);
    const char *expected;
  } cases[] = {
      {"and", [](const FVInt &a, const FVInt &b) { return a & b; },
       "000001xx0xxx0xxx"},
      {"or", [](const FVInt &a, const FVInt &b) { return a | b; },
       "01xx1111x1xxx1xx"},
      {"xor", [](const FVInt &a, const FVInt &b) { return a ^ b; },
       "01xx10xxxxxxxxxx"},
      {"xnor", [](const FVInt &a, const FVInt &b) { return a.xnor(b); },
       "10xx01xxxxxxxxxx"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(bin(c.op(bits(kAllLhs), bits(kAllRhs))), c.expected) << c.name;
    // Several words, and fully known operands on the fast path.
    FVInt wideLhs = bits(kAllLhs).replicate(9);
    FVInt wideRhs = bits(kAllRhs).replicate(9);
    EXPECT_EQ(c.op(wideLhs, wideRhs), bits(c.expected).replicate(9)) << c.name;
    // Positions 0, 1, 4 and 5 of the full table are the pairs 00, 01, 10 and 11, the same order
    // that the operands "0011" and "0101" produce. For AND this picks "0001".
    std::string knownPairs = {c.expected[0], c.expected[1], c.expected[4],
                              c.expected[5]};
    EXPECT_EQ(bin(c.op(bits("0011"), bits("0101"))), knownPairs) << c.name;
  }
  // The inverse of an unknown bit is X, also when the bit was Z, so inverting twice does not bring
  // back a Z.
  EXPECT_EQ(bin(~bits("01xz")), "10xx");
  EXPECT_EQ(~bits("01xz").replicate(40), bits("10xx").replicate(40));
}

TEST(FVIntTest, Reductions) {
  struct Case {
    const char *operand;
    const char *expected; // AND, OR, XOR, NAND, NOR, XNOR.
  } cases[] = {
      {"0000", "000111"}, {"1111", "110001"}, {"1x11", "x1xx0x"},
      {"0z00", "0xx1xx"}, {"1010", "010101"}, {"xzxz", "xxxxxx"},
      {"", "100011"},
  };
  for (const Case &c : cases) {
    // `bits` dereferences the parse result, and empty text has none, so the zero-width operand is
    // built directly.
    FVInt v = c.operand[0] ? bits(c.operand) : FVInt(APInt::getZero(0));
    // The six one-bit results are joined in the order of the table. For "0z00", the known 0
    // settles AND as 0 and NAND as 1, and the other four depend on the Z: "0xx1xx". Without bits,
    // each reduction gives its neutral value, 1 for AND and 0 for OR and XOR, and the inverted
    // forms the opposite.
    std::string results = bin(v.reduceAnd()) + bin(v.reduceOr()) +
                          bin(v.reduceXor()) + bin(v.reduceNand()) +
                          bin(v.reduceNor()) + bin(v.reduceXnor());
    EXPECT_EQ(results, c.expected) << c.operand;
  }
  // The X sits in the middle word and the later 0 in the top one. AND must go on past the X,
  // because a known 0 in a higher word still turns the answer from X to 0.
  FVInt wide = FVInt(APInt::getAllOnes(130));
  wide.setBit(100, FVInt::Bit::X);
  EXPECT_EQ(bin(wide.reduceAnd()), "x");
  EXPECT_EQ(bin(wide.reduceOr()), "1");
  wide.setBit(129, FVInt::Bit::Zero);
  EXPECT_EQ(bin(wide.reduceAnd()), "0");
}

TEST(FVIntTest, LogicalOperators) {
  // Operands whose truth values are 0, 1 and X.
  FVInt operands[] = {bits("000"), bits("0x1"), bits("0z0")};
  // Rows are the left operand and columns the right one, in the order 0, 1, X of `operands`. One
  // known 1 makes an operand true, so "0x1" counts as 1 despite its X. A false side settles AND
  // and a true side settles OR, even against X.
  const char *expectedAnd[] = {"000", "01x", "0xx"};
  const char *expectedOr[] = {"01x", "111", "x1x"};
  for (unsigned i = 0; i < 3; ++i) {
    EXPECT_EQ(bin(operands[i].logicalNot()), std::string(1, "10x"[i]));
    for (unsigned j = 0; j < 3; ++j) {
      FVInt rhs = operands[j].zext(5); // Widths may differ.
      EXPECT_EQ(bin(operands[i].logicalAnd(rhs)),
                std::string(1, expectedAnd[i][j]))
          << i << " && " << j;
      EXPECT_EQ(bin(operands[i].logicalOr(rhs)),
                std::string(1, expectedOr[i][j]))
          << i << " || " << j;
    }
  }
}

TEST(FVIntTest, Equalities) {
  struct Case {
    const char *lhs, *rhs;
    const char *expected; // ==, ===, ==?
  } cases[] = {
      {"1010", "1010", "111"}, {"1010", "1011", "000"}, {"10x0", "1010", "x0x"},
      {"10x0", "10x0", "x11"}, {"10x1", "10x0", "000"}, {"1010", "1x10", "x01"},
      {"1x10", "1z10", "x01"}, {"0110", "1z10", "000"}, {"1z10", "1z10", "x11"},
      {"x", "z", "x01"},       {"z", "1", "x0x"},
  };
  for (const Case &c : cases) {
    FVInt lhs = bits(c.lhs), rhs = bits(c.rhs);
    // `logicalEq` gives 0 once two known bits differ, even beside an X: "10x1" and "10x0" differ
    // in the lowest bit. If only unknown bits stand in the way it gives X. `caseEq` compares X and
    // Z literally and answers 0 or 1. `wildcardEq` ignores positions where the right side is X or
    // Z, but an unknown left bit against a known right one still gives X.
    EXPECT_EQ(bin(lhs.logicalEq(rhs)) + bin(lhs.caseEq(rhs)) +
                  bin(lhs.wildcardEq(rhs)),
              c.expected)
        << c.lhs << " vs " << c.rhs;
    // Each negated form must be the exact inverse, including the unknown case, where the inverse
    // of X is again X.
    EXPECT_EQ(lhs.logicalNe(rhs), ~lhs.logicalEq(rhs));
    EXPECT_EQ(lhs.caseNe(rhs), ~lhs.caseEq(rhs));
    EXPECT_EQ(lhs.wildcardNe(rhs), ~lhs.wildcardEq(rhs));
    // The same over several words, the difference in the top word.
    FVInt wideLhs = lhs.concat(FVInt(APInt::getAllOnes(128)));
    FVInt wideRhs = rhs.concat(FVInt(APInt::getAllOnes(128)));
    EXPECT_EQ(wideLhs.logicalEq(wideRhs), lhs.logicalEq(rhs));
    EXPECT_EQ(wideLhs.wildcardEq(wideRhs), lhs.wildcardEq(rhs));
  }
}

TEST(FVIntTest, RelationalComparisons) {
  // The bits of `big` read as 128 unsigned and as -128 signed, so the unsigned and the signed
  // comparisons with 1 must give opposite answers.
  FVInt big = makeFV(8, 0x80, 0), one = makeFV(8, 1, 0);
  EXPECT_EQ(bin(big.ult(one)) + bin(big.ule(one)) + bin(big.ugt(one)) +
                bin(big.uge(one)),
            "0011");
  EXPECT_EQ(bin(big.slt(one)) + bin(big.sle(one)) + bin(big.sgt(one)) +
                bin(big.sge(one)),
            "1100");
  EXPECT_EQ(bin(big.ule(big)) + bin(big.sge(big)) + bin(big.ult(big)), "110");
  // An unknown bit anywhere, even one that cannot change the order.
  FVInt unknown = makeFV(8, 0x01, 0x02);
  // `unknown` is 1 or 3 whichever way its X resolves, and so certainly below 128. The comparison
  // still yields X, because it does not reason about possible values.
  for (FVInt result :
       {unknown.ugt(big), big.ult(unknown), unknown.slt(one), one.sge(unknown)})
    EXPECT_EQ(bin(result), "x");
}

TEST(FVIntTest, Arithmetic) {
  auto known = [](int64_t value) {
    // Values of 8 bits read as signed or unsigned, such as 200 and -56.
    return FVInt(APInt(64, value, /*isSigned=*/true).trunc(8));
  };
  // Results wrap modulo 256: 200 + 100 = 300 leaves 44, and 20 * 13 = 260 leaves 4.
  EXPECT_EQ(known(200) + known(100), known(44));
  EXPECT_EQ(known(3) - known(5), known(-2));
  EXPECT_EQ(known(20) * known(13), known(4));
  // Signed division rounds toward zero and the remainder takes the sign of the dividend: -7 is -3
  // * 2 - 1, and 7 is -3 * -2 + 1.
  EXPECT_EQ(known(-7).sdiv(known(2)), known(-3));
  EXPECT_EQ(known(-7).srem(known(2)), known(-1));
  EXPECT_EQ(known(7).srem(known(-2)), known(1));
  // The quotient 128 does not fit in eight signed bits and wraps to -128.
  EXPECT_EQ(known(-128).sdiv(known(-1)), known(-128));
  // Read as unsigned, -7 is 249, which is 124 * 2 + 1.
  EXPECT_EQ(known(-7).udiv(known(2)), known(124));
  EXPECT_EQ(known(-7).urem(known(2)), known(1));
  EXPECT_EQ(-known(5), known(-5));

  // The Z is at bit 4, yet results are X in all bits, including the low ones it could not
  // influence, and even for a product with 0. Division and remainder by a known 0 give all X as
  // well.
  FVInt allX = FVInt::getAllX(8), oneZ = makeFV(8, 0x10, 0x10);
  for (FVInt result :
       {known(1) + oneZ, oneZ - known(1), known(0) * oneZ, -oneZ,
        known(8).udiv(oneZ), oneZ.sdiv(known(1)), known(8).urem(oneZ),
        oneZ.srem(known(3)), known(8).udiv(known(0)), known(8).sdiv(known(0)),
        known(8).urem(known(0)), known(8).srem(known(0))})
    EXPECT_EQ(result, allX);
}

TEST(FVIntTest, WideProductsMatchAPInt) {
  // Past some thousands of bits products take a faster method than APInt's;
  // the widths straddle where it starts and split words unevenly.
  std::mt19937_64 rng(11);
  auto random = [&](unsigned width) {
    llvm::SmallVector<uint64_t> words(llvm::divideCeil(width, 64));
    for (uint64_t &word : words)
      word = rng();
    return APInt(width, words);
  };
  // The widths are 255 and 256 whole words, one bit into a 257th, 625 whole words, and 1563 words
  // with a partial top one.
  for (unsigned width : {64 * 255, 64 * 256, 64 * 256 + 1, 40000, 100003}) {
    APInt a = random(width), b = random(width);
    // Both products are taken modulo 2 to the width, so they must agree in all the bits kept.
    EXPECT_EQ(FVInt(a) * FVInt(b), FVInt(a * b)) << width;
    EXPECT_EQ(FVInt(a) * FVInt(APInt::getZero(width)),
              FVInt(APInt::getZero(width)));
    // An odd base to a power with a few bits set multiplies wide squares.
    a.setBit(0);
    // Ten multiplications follow this first factor, giving the eleventh power that `exponent` asks
    // for.
    APInt expected = a;
    for (unsigned i = 1; i < 11; ++i)
      expected *= a;
    APInt exponent(8, 11);
    EXPECT_EQ(FVInt(a).pow(FVInt(exponent), false, false), FVInt(expected))
        << width;
  }
}

TEST(FVIntTest, Power) {
  // The value is sign-extended to 64 bits and then cut, so `known(8, -1)` is all ones. Whether
  // that means -1 or 255 is up to the two signedness flags passed to `pow`.
  auto known = [](unsigned width, int64_t value) {
    return FVInt(APInt(64, value, /*isSigned=*/true).trunc(width));
  };
  // Results wrap to the base's width: 12 ** 3 = 1728 leaves 192 in eight bits, and 12 ** 4 = 20736
  // is 81 * 256 and leaves 0. With a negative exponent, 1 and -1 keep their exact powers, 0 gives
  // X, and other bases give 0. The flags matter: 0 to an all-ones exponent is 0 when the exponent
  // is unsigned 255 and X when it is -1. An unknown bit in either operand gives X, even for
  // exponent 0.
  struct Case {
    FVInt base, exponent;
    bool baseSigned, exponentSigned;
    FVInt expected;
  } cases[] = {
      {known(16, 2), known(4, 10), false, false, known(16, 1024)},
      {known(8, 3), known(8, 5), false, false, known(8, 243)},
      {known(8, 2), known(8, 8), false, false, known(8, 0)},
      {known(8, 0), known(8, 0), false, false, known(8, 1)},
      {known(8, 0), known(8, -1), false, false, known(8, 0)},
      // 3 ** (2 ** 70 + 5): the powers of 3 repeat with a period that
      // divides 2 to the width.
      {known(8, 3), FVInt(APInt::getOneBitSet(80, 70) + 5), false, false,
       known(8, 243)},
      {known(8, 5), known(8, 0), true, true, known(8, 1)},
      // A base with t trailing zeros vanishes from the power width / t on.
      {known(8, 12), known(8, 3), false, false, known(8, 192)},
      {known(8, 12), known(8, 4), false, false, known(8, 0)},
      {known(8, 0), known(8, 1), false, false, known(8, 0)},
      // Bases of 1 and -1 (all ones) to positive powers, and an exponent
      // without bits.
      {known(8, 1), known(8, 200), false, false, known(8, 1)},
      {known(8, -1), known(8, 7), true, false, known(8, -1)},
      {known(8, -1), known(8, 8), false, false, known(8, 1)},
      {known(8, -1), FVInt(APInt::getZeroWidth()), true, false, known(8, 1)},
      // Negative exponents.
      {known(8, 0), known(8, -1), true, true, FVInt::getAllX(8)},
      {known(8, 1), known(8, -3), true, true, known(8, 1)},
      {known(8, -1), known(8, -3), true, true, known(8, -1)},
      {known(8, -1), known(8, -2), true, true, known(8, 1)},
      {known(8, 2), known(8, -1), true, true, known(8, 0)},
      {known(8, -2), known(8, -1), true, true, known(8, 0)},
      // An unsigned all-ones base is 255, not -1.
      {known(8, -1), known(8, -1), false, true, known(8, 0)},
      {known(1, 1), known(2, -1), true, true, known(1, 1)},
      {known(8, 2), makeFV(8, 0, 1), false, false, FVInt::getAllX(8)},
      {makeFV(8, 0, 1), known(8, 0), false, false, FVInt::getAllX(8)},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.base.pow(c.exponent, c.baseSigned, c.exponentSigned),
              c.expected)
        << bin(c.base) << " ** " << bin(c.exponent);
  // A wide power against repeated multiplication.
  FVInt base = FVInt(APInt(200, 12345)), product = FVInt(APInt(200, 1));
  for (unsigned i = 0; i < 77; ++i)
    product *= base;
  EXPECT_EQ(base.pow(known(8, 77), false, false), product);
}

TEST(FVIntTest, Shifts) {
  // Shift amounts have a width of their own, here three bits, unrelated to that of the shifted
  // value.
  auto amount = [](uint64_t n) { return FVInt(APInt(3, n)); };
  FVInt v = bits("1x0z");
  EXPECT_EQ(bin(v.shl(amount(1))), "x0z0");
  EXPECT_EQ(bin(v.lshr(amount(1))), "01x0");
  // An arithmetic shift fills with the top bit as it stands: 1 here, but Z or X in the next two
  // checks, where the unknown sign is copied down.
  EXPECT_EQ(bin(v.ashr(amount(1))), "11x0");
  EXPECT_EQ(bin(bits("z100").ashr(amount(2))), "zzz1");
  EXPECT_EQ(bin(bits("x100").ashr(amount(7))), "xxxx");
  // Amounts at or beyond the width shift out everything. The last amount is 2 ** 90, whose low 64
  // bits are zero, so cutting it to one word would turn it into a shift by 0.
  for (FVInt result : {v.shl(amount(4)), v.lshr(amount(7)),
                       v.shl(FVInt(APInt::getOneBitSet(100, 90)))})
    EXPECT_EQ(bin(result), "0000");
  EXPECT_EQ(bin(v.ashr(FVInt(APInt::getOneBitSet(100, 90)))), "1111");
  // With an unknown amount the result is all X, even for a zero operand, where any amount would
  // leave zeros.
  FVInt unknownAmount = bits("0z");
  for (FVInt result :
       {bits("0000").shl(unknownAmount), bits("0000").lshr(unknownAmount),
        bits("0000").ashr(unknownAmount)})
    EXPECT_EQ(bin(result), "xxxx");
  // Known values on the fast path, and bits that cross words.
  EXPECT_EQ(FVInt(APInt(8, 0x81)).ashr(amount(1)), FVInt(APInt(8, 0xC0)));
  // The Z is bit 101 and the 1 is bit 100 of 102 bits. Shifting by 99 moves them from the second
  // word to bits 2 and 1 of the first.
  FVInt wide = bits("z1").concat(FVInt(APInt::getZero(100)));
  EXPECT_EQ(bin(wide.lshr(FVInt(APInt(8, 99)))),
            std::string(99, '0') + "z1" + "0");
}

TEST(FVIntTest, ConditionalMerge) {
  // A bit survives merging only if both sides hold the same known value. Equal unknown bits do not
  // count as agreement: Z with Z gives X.
  EXPECT_EQ(bin(FVInt::merge(bits(kAllLhs), bits(kAllRhs))),
            "0xxxx1xxxxxxxxxx");
  FVInt lhs = bits("01xz"), rhs = bits("0011");
  // One known 1 makes the condition true, and the chosen operand comes through untouched, X and Z
  // included. When the condition is neither true nor false, the operands are merged: 01xz with
  // 0011 agree in the top bit alone, giving "0xxx".
  EXPECT_EQ(FVInt::select(bits("010"), lhs, rhs), lhs);
  EXPECT_EQ(FVInt::select(bits("000"), lhs, rhs), rhs);
  EXPECT_EQ(bin(FVInt::select(bits("0x0"), lhs, rhs)), "0xxx");
  EXPECT_EQ(bin(FVInt::select(bits("z"), bits("zz01"), bits("z1z0"))), "xxxx");
  EXPECT_EQ(
      FVInt::merge(bits(kAllLhs).replicate(5), bits(kAllRhs).replicate(5)),
      bits("0xxxx1xxxxxxxxxx").replicate(5));
}

TEST(FVIntTest, ConcatReplicateSelect) {
  // The receiver supplies the high bits and the argument the low ones.
  EXPECT_EQ(bin(bits("1x").concat(bits("z0"))), "1xz0");
  EXPECT_EQ(bin(bits("10").concat(bits("01"))), "1001");
  EXPECT_EQ(bin(bits("1z").replicate(3)), "1z1z1z");
  EXPECT_EQ(bits("1z").replicate(0).getBitWidth(), 0u);

  FVInt v = bits("1xz0");
  // The arguments are the number of bits and the lowest index: bits 2 and 1 of 1xz0 are X and Z.
  EXPECT_EQ(bin(v.extractBits(2, 1)), "xz");
  // Positions outside the value read as X, one at a time: three bits from index 2 cover bits 4, 3
  // and 2 and give "x1x". The all-ones index is -1 when signed, so bit 0 is still in range ("0x"),
  // but 15 when unsigned, where both bits are out. An unknown index gives X throughout, and an
  // index beyond 64 bits must not wrap back into range.
  struct Case {
    unsigned numBits;
    FVInt lowBit;
    bool lowBitSigned;
    const char *expected;
  } cases[] = {
      {1, bits("11"), false, "1"},
      {3, bits("010"), false, "x1x"},
      {2, bits("1111"), true, "0x"},
      {2, bits("1111"), false, "xx"},
      {2, bits("0x"), false, "xx"},
      {4, bits("0000"), false, "1xz0"},
      {3, FVInt(APInt::getOneBitSet(70, 65)), false, "xxx"},
      {2, FVInt(APInt::getSignedMinValue(70)), true, "xx"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(bin(v.extractBits(c.numBits, c.lowBit, c.lowBitSigned)),
              c.expected)
        << bin(c.lowBit);
}

TEST(FVIntTest, CountsAndUniformValues) {
  struct Case {
    const char *operand;
    unsigned ones, zeros, xs, zs;
    // The three flags are not exclusive: a value without bits meets all of them, hence "111",
    // while a mix such as "x000" meets none.
    const char *allKnownXZ; // isAllKnown, isAllX, isAllZ.
  } cases[] = {
      {"", 0, 0, 0, 0, "111"},      {"0110", 2, 2, 0, 0, "100"},
      {"1x0z1", 2, 1, 1, 1, "000"}, {"xxx", 0, 0, 3, 0, "010"},
      {"zzzz", 0, 0, 0, 4, "001"},  {"xz", 0, 0, 1, 1, "000"},
      {"x000", 0, 3, 1, 0, "000"},  {"z", 0, 0, 0, 1, "001"},
  };
  for (const Case &c : cases) {
    FVInt v = c.operand[0] ? bits(c.operand) : FVInt(APInt::getZero(0));
    // 1 and 37 copies: one word, and several words with a partial top word.
    for (unsigned copies : {1u, 37u}) {
      FVInt w = v.replicate(copies);
      EXPECT_EQ(w.countOnes(), c.ones * copies) << c.operand;
      EXPECT_EQ(w.countZeros(), c.zeros * copies) << c.operand;
      EXPECT_EQ(w.countXs(), c.xs * copies) << c.operand;
      EXPECT_EQ(w.countZs(), c.zs * copies) << c.operand;
      // Each bool indexes "01", which turns the three answers into one string to compare with the
      // table.
      std::string uniform = {"01"[w.isAllKnown()], "01"[w.isAllX()],
                             "01"[w.isAllZ()]};
      EXPECT_EQ(uniform, c.allKnownXZ) << c.operand << " x" << copies;
    }
  }
  // One differing bit in the top or the bottom word breaks the uniform
  // values.
  FVInt allX = FVInt::getAllX(130);
  FVInt allZ = FVInt(APInt::getAllOnes(130), APInt::getAllOnes(130));
  for (unsigned index : {0u, 129u}) {
    FVInt x = allX, z = allZ;
    // The replacement bit is unknown as well, so the unknown plane stays all ones and only the
    // value plane tells the two kinds apart.
    x.setBit(index, FVInt::Bit::Z);
    z.setBit(index, FVInt::Bit::X);
    EXPECT_FALSE(x.isAllX()) << index;
    EXPECT_FALSE(z.isAllZ()) << index;
    EXPECT_EQ(x.countXs(), 129u);
    EXPECT_EQ(z.countZs(), 129u);
  }
}

TEST(FVIntTest, ZeroWidthOperands) {
  // Every operation on zero-width operands: those that keep the width give
  // the zero-width value, which compares equal only to a real one.
  FVInt e = FVInt(APInt::getZero(0)), zero = bits("0"), one = bits("1");
  // Two-bit operands: "10" is -2 if `pow` is told the exponent is signed, and 2 otherwise.
  FVInt minusTwo = bits("10"), minusOne = bits("11"), x = bits("x");
  // `negate` changes its object in place, so it works on a copy and leaves `e` usable in the
  // table.
  FVInt negated = e;
  negated.negate();
  struct Case {
    // All results are computed while the table is initialized, so an operation that aborts does so
    // before the loop can name it. Operations with a one-bit answer still give one: an empty
    // operand counts as false, and two empty ones are equal. A power with an unknown exponent
    // stays empty, as there is no bit to hold X, while selecting one bit out of range does give X.
    const char *name;
    FVInt result, expected;
  } cases[] = {
      {"~", ~e, e},
      {"&", e & e, e},
      {"|", e | e, e},
      {"^", e ^ e, e},
      {"xnor", e.xnor(e), e},
      {"reduceAnd", e.reduceAnd(), one},
      {"reduceOr", e.reduceOr(), zero},
      {"reduceXor", e.reduceXor(), zero},
      {"reduceNand", e.reduceNand(), zero},
      {"reduceNor", e.reduceNor(), one},
      {"reduceXnor", e.reduceXnor(), one},
      {"logicalNot", e.logicalNot(), one},
      {"logicalAnd", e.logicalAnd(one), zero},
      {"logicalOr", e.logicalOr(e), zero},
      {"==", e.logicalEq(e), one},
      {"!=", e.logicalNe(e), zero},
      {"===", e.caseEq(e), one},
      {"!==", e.caseNe(e), zero},
      {"==?", e.wildcardEq(e), one},
      {"!=?", e.wildcardNe(e), zero},
      {"<u", e.ult(e), zero},
      {"<=u", e.ule(e), one},
      {">u", e.ugt(e), zero},
      {">=u", e.uge(e), one},
      {"<s", e.slt(e), zero},
      {"<=s", e.sle(e), one},
      {">s", e.sgt(e), zero},
      {">=s", e.sge(e), one},
      {"+", e + e, e},
      {"-", e - e, e},
      {"*", e * e, e},
      {"unary -", -e, e},
      {"negate", negated, e},
      {"udiv", e.udiv(e), e},
      {"sdiv", e.sdiv(e), e},
      {"urem", e.urem(e), e},
      {"srem", e.srem(e), e},
      {"** 0-bit", e.pow(e, true, true), e},
      {"** 1", e.pow(one, true, false), e},
      {"** -1", e.pow(minusOne, true, true), e},
      {"** -2", e.pow(minusTwo, true, true), e},
      {"unsigned ** -2", e.pow(minusTwo, false, true), e},
      {"** x", e.pow(x, true, true), e},
      {"shl", e.shl(one), e},
      {"lshr", e.lshr(e), e},
      {"ashr", e.ashr(one), e},
      {"shl by x", e.shl(x), e},
      {"merge", FVInt::merge(e, e), e},
      {"select", FVInt::select(x, e, e), e},
      {"concat", e.concat(e), e},
      {"concat 1-bit", e.concat(one), one},
      {"replicate", e.replicate(1000), e},
      {"extractBits", e.extractBits(0, 0), e},
      {"part select", e.extractBits(0, one, false), e},
      {"bit select", e.extractBits(1, zero, false), x},
      {"zext", e.zext(4), bits("0000")},
      {"sext", e.sext(4), bits("0000")},
      {"trunc", e.trunc(0), e},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(FVIntTest, ComputedWidthsPastAPIntStop) {
  // 65,537 copies of 65,537 bits need 2^32 + 131,073 bits, which wrapped to
  // 131,073 and wrote past the end.
  FVInt wide = FVInt(APInt::getAllOnes(65537));
  // The statement runs in a child process that must die with this message; the text is matched as
  // a pattern against its error output. The product has to be formed in more than 32 bits for the
  // message to show the full count.
  EXPECT_DEATH(wide.replicate(65537),
               "FVInt replication of 4295098369 bits is wider than an APInt "
               "holds");
  // Two bits times 2 ** 31 is exactly 2 ** 32, which a 32-bit width would hold as 0, a
  // valid-looking empty value. The pattern covers just the start of the message.
  EXPECT_DEATH(bits("1x").replicate(1u << 31),
               "FVInt replication of 4294967296 bits");
  // The widest result that fits is only limited by memory.
  EXPECT_EQ(bits("1").replicate(65537).getBitWidth(), 65537u);
}

} // namespace
