//===- FVIntDigits.cpp - Digit strings of four-valued integers ------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "NaturalNumbers.h"

#include "korvi/support/FVInt.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/Support/MathExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <array>
#include <limits>

using namespace korvi;
using namespace korvi::detail;
using llvm::APInt;

namespace {

constexpr unsigned kMinRadix = 2;
constexpr unsigned kMaxRadix = 36;

/// Codes in `kDigitValues` for characters that are not digit values.
constexpr uint8_t kXDigit = 64;
constexpr uint8_t kZDigit = 65;
constexpr uint8_t kInvalidDigit = 255;

/// Maps every character to its digit value, letters of either case alike:
/// "0" to "9" are 0 to 9 and "a" to "y" without "x" are 10 to 34. "x" and "z"
/// map to the codes of whole unknown digits, which are never digit values.
constexpr std::array<uint8_t, 256> makeDigitValues() {
  std::array<uint8_t, 256> table{};
  for (unsigned c = 0; c < 256; ++c)
    table[c] = kInvalidDigit;
  for (unsigned c = '0'; c <= '9'; ++c)
    table[c] = c - '0';
  for (unsigned c = 'a'; c <= 'w'; ++c)
    table[c] = table[c - 'a' + 'A'] = c - 'a' + 10;
  table['y'] = table['Y'] = 34;
  table['x'] = table['X'] = kXDigit;
  table['z'] = table['Z'] = kZDigit;
  return table;
}
constexpr std::array<uint8_t, 256> kDigitValues = makeDigitValues();

constexpr char kLowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kUpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool isValidRadix(unsigned radix) {
  return radix >= kMinRadix && radix <= kMaxRadix;
}

/// The smallest number of bits that holds every digit of `radix`.
unsigned getBitsPerDigit(unsigned radix) { return llvm::Log2_32_Ceil(radix); }

/// ORs the low bits of `bits` into `words` at bit `bitPos`. The bits must lie
/// within `words`.
void orBitsAt(llvm::MutableArrayRef<uint64_t> words, unsigned bitPos,
              uint64_t bits, unsigned numBits) {
  unsigned word = bitPos / 64, shift = bitPos % 64;
  words[word] |= bits << shift;
  if (shift + numBits > 64)
    words[word + 1] |= bits >> (64 - shift);
}

/// Reads `numBits` (at most 63) bits of `words` from bit `bitPos`, which must
/// lie within `words`; bits beyond the last word read as 0.
uint64_t extractBitsAt(llvm::ArrayRef<uint64_t> words, unsigned bitPos,
                       unsigned numBits) {
  unsigned word = bitPos / 64, shift = bitPos % 64;
  uint64_t bits = words[word] >> shift;
  if (shift + numBits > 64 && word + 1 < words.size())
    bits |= words[word + 1] << (64 - shift);
  return bits & ((uint64_t(1) << numBits) - 1);
}

llvm::ArrayRef<uint64_t> getWords(const APInt &value) {
  return llvm::ArrayRef(value.getRawData(), value.getNumWords());
}

/// Reads the digits of `text` in the power-of-two `radix` into words, one digit
/// at a time from the least significant end, without shifting the vectors.
std::optional<FVInt> fromPowerOfTwoString(llvm::StringRef text, unsigned radix,
                                          unsigned bitWidth) {
  unsigned bitsPerDigit = getBitsPerDigit(radix);
  uint64_t digitMask = radix - 1;
  unsigned numWords = APInt::getNumWords(bitWidth);
  llvm::SmallVector<uint64_t, 4> valueWords(numWords, 0);
  llvm::SmallVector<uint64_t, 4> unknownWords(numWords, 0);
  unsigned bitPos = 0;
  for (char c : llvm::reverse(text)) {
    uint8_t digit = kDigitValues[static_cast<unsigned char>(c)];
    if (digit < radix) {
      orBitsAt(valueWords, bitPos, digit, bitsPerDigit);
    } else if (digit == kXDigit || digit == kZDigit) {
      orBitsAt(unknownWords, bitPos, digitMask, bitsPerDigit);
      if (digit == kZDigit)
        orBitsAt(valueWords, bitPos, digitMask, bitsPerDigit);
    } else {
      return std::nullopt;
    }
    bitPos += bitsPerDigit;
  }
  return FVInt(APInt(bitWidth, valueWords), APInt(bitWidth, unknownWords));
}

/// Writes the digits of a value in the power-of-two `radix`; see
/// `FVInt::tryToString`.
bool toPowerOfTwoString(const APInt &value, const APInt &unknown,
                        llvm::SmallVectorImpl<char> &out, unsigned radix,
                        bool upperCase) {
  unsigned activeBits =
      std::max(value.getActiveBits(), unknown.getActiveBits());
  if (activeBits == 0) {
    out.push_back('0');
    return true;
  }
  unsigned bitsPerDigit = getBitsPerDigit(radix);
  uint64_t digitMask = radix - 1;
  unsigned numDigits = llvm::divideCeil(activeBits, bitsPerDigit);
  const char *digitChars = upperCase ? kUpperDigits : kLowerDigits;
  char xChar = upperCase ? 'X' : 'x', zChar = upperCase ? 'Z' : 'z';
  llvm::ArrayRef<uint64_t> valueWords = getWords(value);
  llvm::ArrayRef<uint64_t> unknownWords = getWords(unknown);

  size_t start = out.size();
  out.resize_for_overwrite(start + numDigits);
  char *last = out.data() + start + numDigits - 1;
  for (unsigned i = 0; i < numDigits; ++i) {
    unsigned bitPos = i * bitsPerDigit;
    uint64_t valueBits = extractBitsAt(valueWords, bitPos, bitsPerDigit);
    uint64_t unknownBits = extractBitsAt(unknownWords, bitPos, bitsPerDigit);
    char digit;
    if (unknownBits == 0) {
      digit = digitChars[valueBits];
    } else if (unknownBits == digitMask && valueBits == 0) {
      digit = xChar;
    } else if (unknownBits == digitMask && valueBits == digitMask) {
      digit = zChar;
    } else {
      out.truncate(start);
      return false;
    }
    last[-static_cast<ptrdiff_t>(i)] = digit;
  }
  return true;
}

/// Writes the digits of a known value in a radix that is not a power of two,
/// run by run.
/// While the value is wider than a machine word it is divided by the largest
/// power of the radix that fits one, and each remainder gives a run of digits.
void toWordRunString(const APInt &value, llvm::SmallVectorImpl<char> &out,
                     unsigned radix, bool upperCase) {
  const char *digitChars = upperCase ? kUpperDigits : kLowerDigits;
  size_t start = out.size();
  uint64_t top;
  if (value.getActiveBits() <= 64) {
    top = value.getZExtValue();
  } else {
    uint64_t runScale = radix;
    unsigned runLength = 1;
    while (runScale <= std::numeric_limits<uint64_t>::max() / radix) {
      runScale *= radix;
      ++runLength;
    }
    APInt rest = value;
    while (rest.getActiveBits() > 64) {
      uint64_t run;
      APInt::udivrem(rest, runScale, rest, run);
      for (unsigned i = 0; i < runLength; ++i, run /= radix)
        out.push_back(digitChars[run % radix]);
    }
    top = rest.getZExtValue();
  }
  // The most significant digits, which are all that a zero value has.
  do {
    out.push_back(digitChars[top % radix]);
    top /= radix;
  } while (top != 0);
  std::reverse(out.begin() + start, out.end());
}

//===----------------------------------------------------------------------===//
// Digits of wide values in radixes that are not powers of two
//
// APInt multiplies and divides in quadratic time, and converting digit group
// by digit group costs one pass over the value per group, so a value of a
// few hundred thousand bits took seconds. Wide values are converted by
// divide and conquer over the powers of the radix that `RadixPowers` holds
// instead. Narrow values keep the group-by-group loops, which are faster
// there.
//===----------------------------------------------------------------------===//

/// Values and digit strings up to this many runs of digits are converted
/// run by run.
constexpr unsigned kLeafRunsLog2 = 5;

/// The value of `text`, digits of `radix` that have been checked, at
/// `bitWidth` bits, folding one run of digits at a time.
APInt readDigitRuns(llvm::StringRef text, unsigned radix, unsigned bitWidth) {
  APInt value = APInt::getZero(bitWidth);
  uint64_t run = 0, runScale = 1;
  for (char c : text) {
    run = run * radix + kDigitValues[static_cast<unsigned char>(c)];
    runScale *= radix;
    if (runScale > std::numeric_limits<uint64_t>::max() / radix) {
      value *= runScale;
      value += run;
      run = 0;
      runScale = 1;
    }
  }
  value *= runScale;
  value += run;
  return value;
}

/// The value of the checked digits `text`, split at a power of the radix
/// while they are longer than a leaf.
Natural readDigits(llvm::StringRef text, RadixPowers &powers) {
  size_t leafDigits = powers.getDigits(kLeafRunsLog2);
  if (text.size() <= leafDigits)
    return toNatural(
        readDigitRuns(text, powers.getRadix(),
                      text.size() * getBitsPerDigit(powers.getRadix())));
  unsigned k = kLeafRunsLog2;
  while (powers.getDigits(k + 1) < text.size())
    ++k;
  size_t split = text.size() - powers.getDigits(k);
  Natural value =
      multiply(readDigits(text.take_front(split), powers), powers.getPower(k));
  add(value, readDigits(text.drop_front(split), powers));
  return value;
}

/// Appends the digits of `x`, which is below the square of the power `k`,
/// padded with zeros to `width` digits unless `width` is 0.
void writeDigits(Natural x, unsigned k, size_t width, RadixPowers &powers,
                 llvm::SmallVectorImpl<char> &out, bool upperCase) {
  if (k < kLeafRunsLog2) {
    size_t start = out.size();
    toWordRunString(toAPInt(x, std::max(getBitLength(x), 1u)), out,
                    powers.getRadix(), upperCase);
    size_t written = out.size() - start;
    if (width > written)
      out.insert(out.begin() + start, width - written, '0');
    return;
  }
  Natural quotient = powers.divide(x, k);
  if (width == 0 && quotient.empty()) {
    writeDigits(std::move(x), k - 1, 0, powers, out, upperCase);
    return;
  }
  writeDigits(std::move(quotient), k - 1, width ? powers.getDigits(k) : 0,
              powers, out, upperCase);
  writeDigits(std::move(x), k - 1, powers.getDigits(k), powers, out, upperCase);
}

/// Values with more bits than this are converted by divide and conquer.
constexpr unsigned kDivideAndConquerBits = 1u << 13;

/// Digit strings longer than this are converted by divide and conquer.
constexpr size_t kDivideAndConquerDigits = 2500;

/// Reads the digits of `text` in a radix that is not a power of two.
std::optional<FVInt> fromOtherString(llvm::StringRef text, unsigned radix,
                                     unsigned bitWidth) {
  if (llvm::any_of(text, [&](char c) {
        return kDigitValues[static_cast<unsigned char>(c)] >= radix;
      }))
    return std::nullopt;
  if (text.size() <= kDivideAndConquerDigits)
    return FVInt(readDigitRuns(text, radix, bitWidth));
  RadixPowers powers(radix);
  return FVInt(toAPInt(readDigits(text, powers), bitWidth));
}

/// Writes the digits of a known value in a radix that is not a power of two.
void toOtherString(const APInt &value, llvm::SmallVectorImpl<char> &out,
                   unsigned radix, bool upperCase) {
  if (value.getActiveBits() <= kDivideAndConquerBits) {
    toWordRunString(value, out, radix, upperCase);
    return;
  }
  Natural x = toNatural(value);
  RadixPowers powers(radix);
  unsigned k = kLeafRunsLog2;
  // x < 2^bits <= (power k)^2 once bits <= 2 (bitLength(power k) - 1).
  while (getBitLength(x) + 2 > 2 * getBitLength(powers.getPower(k)))
    ++k;
  writeDigits(std::move(x), k, 0, powers, out, upperCase);
}

} // namespace

std::optional<FVInt> FVInt::tryFromString(llvm::StringRef text,
                                          unsigned radix) {
  if (!isValidRadix(radix) || text.empty())
    return std::nullopt;
  unsigned bitsPerDigit = getBitsPerDigit(radix);
  if (text.size() > kMaxBitWidth / bitsPerDigit)
    return std::nullopt;
  unsigned bitWidth = text.size() * bitsPerDigit;
  if (llvm::isPowerOf2_32(radix))
    return fromPowerOfTwoString(text, radix, bitWidth);
  return fromOtherString(text, radix, bitWidth);
}

bool FVInt::tryToString(llvm::SmallVectorImpl<char> &out, unsigned radix,
                        bool upperCase) const {
  if (!isValidRadix(radix))
    return false;
  if (llvm::isPowerOf2_32(radix))
    return toPowerOfTwoString(value, unknown, out, radix, upperCase);
  if (hasUnknown())
    return false;
  toOtherString(value, out, radix, upperCase);
  return true;
}

void FVInt::print(llvm::raw_ostream &os) const {
  llvm::SmallString<32> digits;
  if (tryToString(digits, 10, /*upperCase=*/true) ||
      tryToString(digits, 16, /*upperCase=*/true) ||
      tryToString(digits, 2, /*upperCase=*/true))
    os << digits;
}
