//===- FVIntDisplayTest.cpp - SystemVerilog text forms of FVInts tests ----===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FVIntDisplay.h"

#include "llvm/Support/raw_ostream.h"

#include "gtest/gtest.h"

#include <string>

using namespace korvi;
using llvm::APInt;

namespace {

/// The value whose bits, most significant first, are the characters of
/// `text` ("0", "1", "x", "z"); the empty text is the zero-width value.
FVInt bits(llvm::StringRef text) {
  if (text.empty())
    return FVInt(APInt::getZero(0));
  return *FVInt::tryFromString(text, 2);
}

std::string literal(const FVInt &value, bool isSigned) {
  std::string text;
  llvm::raw_string_ostream os(text);
  printSizedLiteral(os, value, isSigned);
  return text;
}

/// The eight forms `[%b][%o][%d][%h][%0b][%0o][%0d][%0h]` of `value`, in the
/// shape of the `$display` line that shows them.
std::string displayForms(const FVInt &value, bool isSigned) {
  std::string text;
  llvm::raw_string_ostream os(text);
  for (bool minimumWidth : {false, true}) {
    for (DisplayRadix radix :
         {DisplayRadix::Binary, DisplayRadix::Octal, DisplayRadix::Decimal,
          DisplayRadix::Hexadecimal}) {
      os << '[';
      printDisplayForm(os, value, isSigned, radix, minimumWidth);
      os << ']';
    }
  }
  return text;
}

TEST(FVIntDisplayTest, SizedLiteral) {
  struct Case {
    const char *bits;
    bool isSigned;
    const char *expected;
  } cases[] = {
      {"10xz0011", false, "8'b10xz_0011"},
      {"1101", true, "4'sb1101"},
      {"10000", false, "5'b1_0000"},
      {"z", false, "1'bz"},
      {"x0000z1111", true, "10'sbx0_000z_1111"},
      {"", false, "0'b"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(literal(bits(c.bits), c.isSigned), c.expected) << c.bits;
}

TEST(FVIntDisplayTest, MatchesDisplay) {
  // Each expected line is what Icarus Verilog's `$display` printed for the
  // value held in a variable of that width and signedness.
  struct Case {
    const char *bits;
    bool isSigned;
    const char *expected;
  } cases[] = {
      {"00000101", false, "[00000101][005][  5][05][101][5][5][5]"},
      {"00000000", false, "[00000000][000][  0][00][0][0][0][0]"},
      {"11111111", false, "[11111111][377][255][ff][11111111][377][255][ff]"},
      {"11111011", true, "[11111011][373][  -5][fb][11111011][373][-5][fb]"},
      {"10000000", true, "[10000000][200][-128][80][10000000][200][-128][80]"},
      {"00000111", true, "[00000111][007][   7][07][111][7][7][7]"},
      {"1111", true, "[1111][17][-1][f][1111][17][-1][f]"},
      {"1111101000", false,
       "[1111101000][1750][1000][3e8][1111101000][1750][1000][3e8]"},
      // Unknown digits: all X, all Z, and mixes.
      {"xxxxxxxx", false, "[xxxxxxxx][xxx][  x][xx][xxxxxxxx][xxx][x][xx]"},
      {"zzzzzzzz", false, "[zzzzzzzz][zzz][  z][zz][zzzzzzzz][zzz][z][zz]"},
      {"xxxxxxxx", true, "[xxxxxxxx][xxx][   x][xx][xxxxxxxx][xxx][x][xx]"},
      {"0000x001", false, "[0000x001][0X1][  X][0X][x001][X1][X][X]"},
      {"0000z001", false, "[0000z001][0Z1][  Z][0Z][z001][Z1][Z][Z]"},
      {"0000zx01", false, "[0000zx01][0ZX][  X][0X][zx01][ZX][X][X]"},
      {"xxxx0001", false, "[xxxx0001][xX1][  X][x1][xxxx0001][xX1][X][x1]"},
      {"0000xxxx", false, "[0000xxxx][0Xx][  X][0x][xxxx][Xx][X][x]"},
      {"zzxxzzxx", false, "[zzxxzzxx][zXX][  X][XX][zzxxzzxx][zXX][X][XX]"},
      {"00zzz000", false, "[00zzz000][0z0][  Z][ZZ][zzz000][z0][Z][ZZ]"},
      {"1111x111", true, "[1111x111][3X7][   X][fX][1111x111][3X7][X][fX]"},
      {"z", false, "[z][z][z][z][z][z][z][z]"},
      // Top digits narrower than the others.
      {"xx000000", false, "[xx000000][x00][  X][X0][xx000000][x00][X][X0]"},
      {"zz0000xx", false, "[zz0000xx][z0X][  X][ZX][zz0000xx][z0X][X][ZX]"},
      {"00xx000000", false,
       "[00xx000000][0X00][   X][0X0][xx000000][X00][X][X0]"},
      {"zx00000000", false,
       "[zx00000000][zX00][   X][X00][zx00000000][zX00][X][X00]"},
      // A signed bit has a field of two characters, room for its -1; Icarus
      // Verilog gives it one.
      {"1", true, "[1][1][-1][1][1][1][-1][1]"},
      {"0", true, "[0][0][ 0][0][0][0][0][0]"},
      {"", false, "[0][0][0][0][0][0][0][0]"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(displayForms(bits(c.bits), c.isSigned), c.expected)
        << (c.isSigned ? "signed " : "") << c.bits;

  // Past a word: 2^64 in 65 bits.
  FVInt wide = FVInt(APInt::getOneBitSet(65, 64));
  std::string binary = "1" + std::string(64, '0');
  std::string expected = "[" + binary +
                         "][2000000000000000000000][18446744073709551616]"
                         "[10000000000000000]";
  EXPECT_EQ(displayForms(wide, false), expected + expected);
}

TEST(FVIntDisplayTest, DecimalFieldFitsWidestValue) {
  // The field of `%d` is as wide as the widest value of the type prints.
  auto decimal = [](const FVInt &value, bool isSigned, bool minimumWidth) {
    std::string text;
    llvm::raw_string_ostream os(text);
    printDisplayForm(os, value, isSigned, DisplayRadix::Decimal, minimumWidth);
    return text;
  };
  for (unsigned width :
       {2u, 3u, 4u, 10u, 63u, 64u, 65u, 332u, 333u, 3322u, 3323u, 100000u}) {
    FVInt zero = FVInt(APInt::getZero(width));
    std::string widestUnsigned =
        decimal(FVInt(APInt::getAllOnes(width)), false, true);
    std::string widestSigned =
        decimal(FVInt(APInt::getSignedMinValue(width)), true, true);
    EXPECT_EQ(decimal(zero, false, false).size(), widestUnsigned.size())
        << width;
    EXPECT_EQ(decimal(zero, true, false).size(), widestSigned.size()) << width;
    EXPECT_EQ(decimal(FVInt::getAllX(width), true, false).size(),
              widestSigned.size())
        << width;
  }
  for (unsigned width = 1; width < 300; ++width) {
    FVInt zero = FVInt(APInt::getZero(width));
    EXPECT_EQ(decimal(zero, false, false).size(),
              decimal(FVInt(APInt::getAllOnes(width)), false, true).size())
        << width;
  }
}

} // namespace
