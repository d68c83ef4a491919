//===- FVIntDisplay.cpp - SystemVerilog text forms of FVInts --------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FVIntDisplay.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/MathExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>

using namespace korvi;
using llvm::APInt;

namespace {

/// The character of a digit, or of a whole decimal value, that has unknown
/// bits: `x` or `z` when every bit is X or every bit is Z, else `X` when some
/// bit is X, else `Z`.
char getUnknownDigit(bool allX, bool allZ, bool anyX) {
  if (allX)
    return 'x';
  if (allZ)
    return 'z';
  return anyX ? 'X' : 'Z';
}

/// The number of decimal digits of 2^exponent, floor(exponent log10 2) + 1.
/// log10 2 is taken to 96 bits after the point, in three 32-bit limbs, so
/// the product is exact to 2^-64 for every 32-bit exponent, far closer than
/// any multiple of log10 2 comes to an integer.
unsigned getDecimalDigitsOfPowerOfTwo(unsigned exponent) {
  constexpr uint64_t kLog10Of2[] = {0x4d104d42, 0x7de7fbcc, 0x47c4acd6};
  uint64_t low = exponent * kLog10Of2[2];
  uint64_t middle = exponent * kLog10Of2[1] + (low >> 32);
  uint64_t high = exponent * kLog10Of2[0] + (middle >> 32);
  return static_cast<unsigned>(high >> 32) + 1;
}

/// The width of the field of `%d` for a value of `bitWidth` (at least 1)
/// bits: room for its widest value.
unsigned getDecimalFieldWidth(unsigned bitWidth, bool isSigned) {
  // 2^width - 1 has as many digits as 2^width, which is no power of ten.
  if (!isSigned)
    return getDecimalDigitsOfPowerOfTwo(bitWidth);
  return getDecimalDigitsOfPowerOfTwo(bitWidth - 1) + 1;
}

void printDecimal(llvm::raw_ostream &os, const FVInt &value, bool isSigned,
                  bool minimumWidth) {
  llvm::SmallString<64> text;
  if (value.hasUnknown()) {
    text.push_back(
        getUnknownDigit(value.isAllX(), value.isAllZ(), value.countXs() != 0));
  } else if (isSigned && value.getValue().isNegative()) {
    text.push_back('-');
    FVInt magnitude = value;
    magnitude.negate();
    magnitude.tryToString(text, 10, /*upperCase=*/false);
  } else {
    value.tryToString(text, 10, /*upperCase=*/false);
  }
  if (!minimumWidth) {
    unsigned fieldWidth = getDecimalFieldWidth(value.getBitWidth(), isSigned);
    if (fieldWidth > text.size())
      os.indent(fieldWidth - text.size());
  }
  os << text;
}

/// Writes the digits of `%b`, `%o` or `%h`, `bitsPerDigit` bits each.
void printPowerOfTwoDigits(llvm::raw_ostream &os, const FVInt &value,
                           unsigned bitsPerDigit, bool minimumWidth) {
  const APInt &bits = value.getValue(), &unknown = value.getUnknown();
  unsigned bitWidth = value.getBitWidth();
  unsigned numDigits = llvm::divideCeil(bitWidth, bitsPerDigit);
  llvm::SmallString<64> text;
  text.reserve(numDigits);
  for (unsigned i = numDigits; i-- > 0;) {
    unsigned low = i * bitsPerDigit;
    unsigned numBits = std::min(bitsPerDigit, bitWidth - low);
    uint64_t digitBits = bits.extractBitsAsZExtValue(numBits, low);
    uint64_t digitUnknown = unknown.extractBitsAsZExtValue(numBits, low);
    uint64_t allBits = llvm::maskTrailingOnes<uint64_t>(numBits);
    char digit;
    if (digitUnknown == 0)
      digit = "0123456789abcdef"[digitBits];
    else
      digit = getUnknownDigit(digitUnknown == allBits && digitBits == 0,
                              digitUnknown == allBits && digitBits == allBits,
                              (digitUnknown & ~digitBits) != 0);
    if (minimumWidth && digit == '0' && text.empty() && i != 0)
      continue;
    text.push_back(digit);
  }
  os << text;
}

} // namespace

void korvi::printSizedLiteral(llvm::raw_ostream &os, const FVInt &value,
                              bool isSigned) {
  unsigned bitWidth = value.getBitWidth();
  os << bitWidth << (isSigned ? "'sb" : "'b");
  for (unsigned i = bitWidth; i-- > 0;) {
    os << "01xz"[static_cast<unsigned>(value.getBit(i))];
    if (i != 0 && i % 4 == 0)
      os << '_';
  }
}

void korvi::printDisplayForm(llvm::raw_ostream &os, const FVInt &value,
                             bool isSigned, DisplayRadix radix,
                             bool minimumWidth) {
  if (value.getBitWidth() == 0) {
    printDisplayForm(os, FVInt(APInt(1, 0)), isSigned, radix, minimumWidth);
    return;
  }
  switch (radix) {
  case DisplayRadix::Binary:
    printPowerOfTwoDigits(os, value, 1, minimumWidth);
    return;
  case DisplayRadix::Octal:
    printPowerOfTwoDigits(os, value, 3, minimumWidth);
    return;
  case DisplayRadix::Hexadecimal:
    printPowerOfTwoDigits(os, value, 4, minimumWidth);
    return;
  case DisplayRadix::Decimal:
    printDecimal(os, value, isSigned, minimumWidth);
    return;
  }
  llvm_unreachable("unknown display radix");
}
