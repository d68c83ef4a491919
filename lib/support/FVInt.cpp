//===- FVInt.cpp - Four-valued integers -----------------------------------===//

#include "korvi/support/FVInt.h"

#include "mlir/IR/OpImplementation.h"
#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/Support/MathExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <array>
#include <limits>

using namespace korvi;
using llvm::APInt;
using llvm::APSInt;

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

/// Reads the digits of `text` in a radix that is not a power of two. Runs of
/// digits are gathered in a machine word before they are folded into the
/// result, so the result is multiplied once per run rather than per digit.
std::optional<FVInt> fromOtherString(llvm::StringRef text, unsigned radix,
                                     unsigned bitWidth) {
  APInt value = APInt::getZero(bitWidth);
  uint64_t run = 0, runScale = 1;
  for (char c : text) {
    uint8_t digit = kDigitValues[static_cast<unsigned char>(c)];
    if (digit >= radix)
      return std::nullopt;
    run = run * radix + digit;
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
  return FVInt(value);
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

/// Writes the digits of a known value in a radix that is not a power of two.
/// While the value is wider than a machine word it is divided by the largest
/// power of the radix that fits one, and each remainder gives a run of digits.
void toOtherString(const APInt &value, llvm::SmallVectorImpl<char> &out,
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

/// Builds the value whose words `fn(valueA, unknownA, valueB, unknownB,
/// valueOut, unknownOut)` computes from the words of `a` and `b`, which have
/// one width. `fn` must leave the value bits of unknown positions 0 unless it
/// means Z.
template <typename Fn> FVInt mapWords(const FVInt &a, const FVInt &b, Fn fn) {
  unsigned bitWidth = a.getBitWidth();
  assert(b.getBitWidth() == bitWidth && "operands must have one width");
  const uint64_t *av = a.getValue().getRawData();
  const uint64_t *au = a.getUnknown().getRawData();
  const uint64_t *bv = b.getValue().getRawData();
  const uint64_t *bu = b.getUnknown().getRawData();
  if (bitWidth <= 64) {
    uint64_t value, unknown;
    fn(av[0], au[0], bv[0], bu[0], value, unknown);
    return FVInt(APInt(bitWidth, value, /*isSigned=*/false,
                       /*implicitTrunc=*/true),
                 APInt(bitWidth, unknown, /*isSigned=*/false,
                       /*implicitTrunc=*/true));
  }
  unsigned numWords = APInt::getNumWords(bitWidth);
  llvm::SmallVector<uint64_t, 8> value(numWords), unknown(numWords);
  for (unsigned i = 0; i < numWords; ++i)
    fn(av[i], au[i], bv[i], bu[i], value[i], unknown[i]);
  return FVInt(APInt(bitWidth, value), APInt(bitWidth, unknown));
}

/// Whether `fn(valueA, unknownA, valueB, unknownB)` holds for some word of
/// `a` and `b`, which have one width. The unused high bits of the top words
/// are 0 in all four vectors.
template <typename Fn> bool anyWord(const FVInt &a, const FVInt &b, Fn fn) {
  const uint64_t *av = a.getValue().getRawData();
  const uint64_t *au = a.getUnknown().getRawData();
  const uint64_t *bv = b.getValue().getRawData();
  const uint64_t *bu = b.getUnknown().getRawData();
  unsigned numWords = a.getValue().getNumWords();
  for (unsigned i = 0; i < numWords; ++i)
    if (fn(av[i], au[i], bv[i], bu[i]))
      return true;
  return false;
}

FVInt getKnownBit(bool bit) { return FVInt(APInt(1, bit)); }
FVInt getXBit() { return FVInt::fromBit(FVInt::Bit::X); }

/// The 1-bit AND of two 1-bit values: 0 wins over X, X over 1.
FVInt andBits(FVInt::Bit lhs, FVInt::Bit rhs) {
  if (lhs == FVInt::Bit::Zero || rhs == FVInt::Bit::Zero)
    return getKnownBit(false);
  if (lhs == FVInt::Bit::One && rhs == FVInt::Bit::One)
    return getKnownBit(true);
  return getXBit();
}

/// The result of a comparison `compare` of two known operands, or X when
/// either operand has an unknown bit.
FVInt compareKnown(const FVInt &lhs, const FVInt &rhs,
                   bool (APInt::*compare)(const APInt &) const) {
  if (lhs.hasUnknown() || rhs.hasUnknown())
    return getXBit();
  return getKnownBit((lhs.getValue().*compare)(rhs.getValue()));
}

/// `base` to the power `exponent` modulo 2 to the width of `base`, by
/// squaring and multiplying.
APInt powModWidth(const APInt &base, const APInt &exponent) {
  unsigned bitWidth = base.getBitWidth();
  if (bitWidth == 0)
    return base;
  APInt result(bitWidth, 1);
  // An even base to a power of at least the width is 0; for an odd one only
  // the exponent's low `bitWidth` bits count, as its powers repeat with a
  // period dividing 2 to the width.
  if (!base[0] && exponent.uge(bitWidth))
    return APInt::getZero(bitWidth);
  unsigned numBits = std::min(exponent.getActiveBits(), bitWidth);
  APInt square = base;
  for (unsigned i = 0; i < numBits; ++i) {
    if (exponent[i])
      result *= square;
    if (i + 1 < numBits)
      square *= square;
  }
  return result;
}

} // namespace

//===----------------------------------------------------------------------===//
// Value model
//===----------------------------------------------------------------------===//

FVInt FVInt::zext(unsigned bitWidth) const {
  return FVInt(value.zext(bitWidth), unknown.zext(bitWidth));
}

void FVInt::negate() {
  value.negate();
  if (unknown.isZero())
    return;
  value.clearAllBits();
  unknown.setAllBits();
}

llvm::hash_code korvi::hash_value(const FVInt &fvint) {
  return llvm::hash_combine(llvm::hash_value(fvint.getValue()),
                            llvm::hash_value(fvint.getUnknown()));
}

APInt korvi::sextZeroWidth(APInt value, unsigned bitWidth) {
  if (value.getBitWidth() == 0)
    return value.zext(bitWidth);
  return value.sext(bitWidth);
}

FVInt FVInt::sext(unsigned bitWidth) const {
  return FVInt(sextZeroWidth(value, bitWidth),
               sextZeroWidth(unknown, bitWidth));
}

//===----------------------------------------------------------------------===//
// Four-valued operations
//===----------------------------------------------------------------------===//

FVInt FVInt::operator~() const {
  if (!hasUnknown())
    return FVInt(~value);
  // X and Z both give X: value bits of unknown positions become 0.
  APInt notValue = value | unknown;
  notValue.flipAllBits();
  return FVInt(std::move(notValue), unknown);
}

FVInt &FVInt::operator&=(const FVInt &rhs) {
  if (!hasUnknown() && !rhs.hasUnknown()) {
    value &= rhs.value;
    return *this;
  }
  return *this = mapWords(*this, rhs,
                          [](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu,
                             uint64_t &value, uint64_t &unknown) {
                            // Not a known 0 on either side, and not known 1s
                            // on both.
                            unknown = (au | av) & (bu | bv) & (au | bu);
                            value = av & bv & ~unknown;
                          });
}

FVInt &FVInt::operator|=(const FVInt &rhs) {
  if (!hasUnknown() && !rhs.hasUnknown()) {
    value |= rhs.value;
    return *this;
  }
  return *this = mapWords(*this, rhs,
                          [](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu,
                             uint64_t &value, uint64_t &unknown) {
                            uint64_t one = (av & ~au) | (bv & ~bu);
                            unknown = (au | bu) & ~one;
                            value = one;
                          });
}

FVInt &FVInt::operator^=(const FVInt &rhs) {
  if (!hasUnknown() && !rhs.hasUnknown()) {
    value ^= rhs.value;
    return *this;
  }
  return *this = mapWords(*this, rhs,
                          [](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu,
                             uint64_t &value, uint64_t &unknown) {
                            unknown = au | bu;
                            value = (av ^ bv) & ~unknown;
                          });
}

FVInt FVInt::xnor(const FVInt &rhs) const {
  if (!hasUnknown() && !rhs.hasUnknown()) {
    APInt result = value ^ rhs.value;
    result.flipAllBits();
    return FVInt(std::move(result));
  }
  return mapWords(*this, rhs,
                  [](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu,
                     uint64_t &value, uint64_t &unknown) {
                    unknown = au | bu;
                    value = ~(av ^ bv) & ~unknown;
                  });
}

FVInt FVInt::reduceAnd() const {
  // A known 0 is a bit with neither the value nor the unknown bit set.
  if (!(value | unknown).isAllOnes())
    return getKnownBit(false);
  return hasUnknown() ? getXBit() : getKnownBit(true);
}

FVInt FVInt::reduceOr() const {
  if (!hasUnknown())
    return getKnownBit(!value.isZero());
  bool anyOne =
      anyWord(*this, *this, [](uint64_t v, uint64_t u, uint64_t, uint64_t) {
        return (v & ~u) != 0;
      });
  return anyOne ? getKnownBit(true) : getXBit();
}

FVInt FVInt::reduceXor() const {
  if (hasUnknown())
    return getXBit();
  return getKnownBit(value.popcount() & 1);
}

FVInt FVInt::logicalAnd(const FVInt &rhs) const {
  return andBits(reduceOr().getBit(0), rhs.reduceOr().getBit(0));
}

FVInt FVInt::logicalOr(const FVInt &rhs) const {
  // De Morgan: the OR of the truth values is the NOT of the AND of their NOTs.
  return ~andBits(logicalNot().getBit(0), rhs.logicalNot().getBit(0));
}

FVInt FVInt::logicalEq(const FVInt &rhs) const {
  if (!hasUnknown() && !rhs.hasUnknown())
    return getKnownBit(value == rhs.value);
  if (anyWord(*this, rhs,
              [](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu) {
                return ((av ^ bv) & ~(au | bu)) != 0;
              }))
    return getKnownBit(false);
  return getXBit();
}

FVInt FVInt::caseEq(const FVInt &rhs) const {
  return getKnownBit(value == rhs.value && unknown == rhs.unknown);
}

FVInt FVInt::wildcardEq(const FVInt &rhs) const {
  if (!rhs.hasUnknown())
    return logicalEq(rhs);
  // Over the bits that `rhs` knows: a known difference gives 0, an unknown
  // bit of this value X.
  if (anyWord(*this, rhs,
              [](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu) {
                return ((av ^ bv) & ~(au | bu)) != 0;
              }))
    return getKnownBit(false);
  if (anyWord(*this, rhs, [](uint64_t, uint64_t au, uint64_t, uint64_t bu) {
        return (au & ~bu) != 0;
      }))
    return getXBit();
  return getKnownBit(true);
}

FVInt FVInt::ult(const FVInt &rhs) const {
  return compareKnown(*this, rhs, &APInt::ult);
}
FVInt FVInt::ule(const FVInt &rhs) const {
  return compareKnown(*this, rhs, &APInt::ule);
}
FVInt FVInt::slt(const FVInt &rhs) const {
  return compareKnown(*this, rhs, &APInt::slt);
}
FVInt FVInt::sle(const FVInt &rhs) const {
  return compareKnown(*this, rhs, &APInt::sle);
}

FVInt &FVInt::operator+=(const FVInt &rhs) {
  if (hasUnknown() || rhs.hasUnknown())
    return *this = getAllX(getBitWidth());
  value += rhs.value;
  return *this;
}

FVInt &FVInt::operator-=(const FVInt &rhs) {
  if (hasUnknown() || rhs.hasUnknown())
    return *this = getAllX(getBitWidth());
  value -= rhs.value;
  return *this;
}

FVInt &FVInt::operator*=(const FVInt &rhs) {
  if (hasUnknown() || rhs.hasUnknown())
    return *this = getAllX(getBitWidth());
  value *= rhs.value;
  return *this;
}

FVInt FVInt::udiv(const FVInt &rhs) const {
  if (hasUnknown() || rhs.hasUnknown() || rhs.value.isZero())
    return getAllX(getBitWidth());
  return FVInt(value.udiv(rhs.value));
}

FVInt FVInt::sdiv(const FVInt &rhs) const {
  if (hasUnknown() || rhs.hasUnknown() || rhs.value.isZero())
    return getAllX(getBitWidth());
  return FVInt(value.sdiv(rhs.value));
}

FVInt FVInt::urem(const FVInt &rhs) const {
  if (hasUnknown() || rhs.hasUnknown() || rhs.value.isZero())
    return getAllX(getBitWidth());
  return FVInt(value.urem(rhs.value));
}

FVInt FVInt::srem(const FVInt &rhs) const {
  if (hasUnknown() || rhs.hasUnknown() || rhs.value.isZero())
    return getAllX(getBitWidth());
  return FVInt(value.srem(rhs.value));
}

FVInt FVInt::pow(const FVInt &exponent, bool baseSigned,
                 bool exponentSigned) const {
  unsigned bitWidth = getBitWidth();
  if (hasUnknown() || exponent.hasUnknown())
    return getAllX(bitWidth);
  const APInt &exp = exponent.value;
  if (!exponentSigned || exp.getBitWidth() == 0 || !exp.isNegative())
    return FVInt(powModWidth(value, exp));
  // A negative exponent: only bases of magnitude 1 keep a non-zero result.
  if (baseSigned && value.isAllOnes())
    return exp[0] ? *this : FVInt(APInt(bitWidth, 1));
  if (value.isOne())
    return *this;
  if (value.isZero())
    return getAllX(bitWidth);
  return FVInt(APInt::getZero(bitWidth));
}

FVInt FVInt::shl(const FVInt &amount) const {
  if (amount.hasUnknown())
    return getAllX(getBitWidth());
  if (!hasUnknown())
    return FVInt(value.shl(amount.value));
  return FVInt(value.shl(amount.value), unknown.shl(amount.value));
}

FVInt FVInt::lshr(const FVInt &amount) const {
  if (amount.hasUnknown())
    return getAllX(getBitWidth());
  if (!hasUnknown())
    return FVInt(value.lshr(amount.value));
  return FVInt(value.lshr(amount.value), unknown.lshr(amount.value));
}

FVInt FVInt::ashr(const FVInt &amount) const {
  if (amount.hasUnknown())
    return getAllX(getBitWidth());
  if (getBitWidth() == 0)
    return *this;
  if (!hasUnknown())
    return FVInt(value.ashr(amount.value));
  return FVInt(value.ashr(amount.value), unknown.ashr(amount.value));
}

FVInt FVInt::merge(const FVInt &lhs, const FVInt &rhs) {
  return mapWords(lhs, rhs,
                  [](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu,
                     uint64_t &value, uint64_t &unknown) {
                    unknown = au | bu | (av ^ bv);
                    value = av & ~unknown;
                  });
}

FVInt FVInt::select(const FVInt &cond, const FVInt &lhs, const FVInt &rhs) {
  switch (cond.reduceOr().getBit(0)) {
  case Bit::One:
    return lhs;
  case Bit::Zero:
    return rhs;
  default:
    return merge(lhs, rhs);
  }
}

FVInt FVInt::concat(const FVInt &low) const {
  if (!hasUnknown() && !low.hasUnknown())
    return FVInt(value.concat(low.value));
  return FVInt(value.concat(low.value), unknown.concat(low.unknown));
}

FVInt FVInt::replicate(unsigned count) const {
  unsigned bitWidth = getBitWidth();
  APInt resultValue = APInt::getZero(bitWidth * count);
  APInt resultUnknown = APInt::getZero(bitWidth * count);
  if (bitWidth == 0)
    return FVInt(resultValue, resultUnknown);
  for (unsigned i = 0; i < count; ++i) {
    resultValue.insertBits(value, i * bitWidth);
    if (hasUnknown())
      resultUnknown.insertBits(unknown, i * bitWidth);
  }
  return FVInt(std::move(resultValue), std::move(resultUnknown));
}

FVInt FVInt::extractBits(unsigned numBits, const FVInt &lowBit,
                         bool lowBitSigned) const {
  FVInt result = getAllX(numBits);
  if (lowBit.hasUnknown() || numBits == 0)
    return result;
  // The selected range [low, low + numBits) clipped to [0, width).
  int64_t bitWidth = getBitWidth();
  const APInt &low = lowBit.value;
  if (low.getBitWidth() == 0)
    return extractBits(numBits, FVInt(APInt(1, 0)), false);
  bool negative = lowBitSigned && low.isNegative();
  if (negative ? low.getSignificantBits() > 33 : low.getActiveBits() > 32)
    return result;
  int64_t first = negative ? low.getSExtValue() : int64_t(low.getZExtValue());
  int64_t begin = std::max<int64_t>(first, 0);
  int64_t end = std::min<int64_t>(first + numBits, bitWidth);
  if (begin >= end)
    return result;
  FVInt part = extractBits(end - begin, begin);
  result.value.insertBits(part.value, begin - first);
  result.unknown.insertBits(part.unknown, begin - first);
  return result;
}

APSInt korvi::extOrTruncZeroWidth(APSInt value, unsigned bitWidth) {
  bool isUnsigned = value.isUnsigned();
  if (value.getBitWidth() == 0 || isUnsigned)
    return APSInt(value.zextOrTrunc(bitWidth), isUnsigned);
  return APSInt(value.sextOrTrunc(bitWidth), isUnsigned);
}

//===----------------------------------------------------------------------===//
// Digit strings
//===----------------------------------------------------------------------===//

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

//===----------------------------------------------------------------------===//
// Assembly form
//===----------------------------------------------------------------------===//

llvm::ParseResult korvi::parseFVInt(mlir::AsmParser &parser, FVInt &result) {
  llvm::SMLoc loc = parser.getCurrentLocation();
  llvm::StringRef keyword;
  if (succeeded(parser.parseOptionalKeyword(&keyword))) {
    if (keyword.empty() || (keyword.front() != 'b' && keyword.front() != 'h'))
      return parser.emitError(loc, "expected `b` or `h` prefix");
    unsigned radix = keyword.front() == 'b' ? 2 : 16;
    std::optional<FVInt> digits =
        FVInt::tryFromString(keyword.drop_front(), radix);
    if (!digits)
      return parser.emitError(loc)
             << "expected base-" << radix << " four-valued integer";
    // One known-0 bit on top keeps the constant from reading as negative.
    result = digits->zext(digits->getBitWidth() + 1);
    return llvm::success();
  }

  APInt value;
  if (parser.parseInteger(value))
    return llvm::failure();
  result = FVInt(value);
  return llvm::success();
}

void korvi::printFVInt(mlir::AsmPrinter &printer, const FVInt &fvint) {
  llvm::raw_ostream &os = printer.getStream();
  llvm::SmallString<32> digits;
  unsigned bitWidth = fvint.getBitWidth();
  if (bitWidth >= 2 && fvint.getBit(bitWidth - 1) == FVInt::Bit::One) {
    FVInt negated = fvint;
    negated.negate();
    if (negated.tryToString(digits, 10, /*upperCase=*/true)) {
      os << '-' << digits;
      return;
    }
  }
  if (fvint.tryToString(digits, 10, /*upperCase=*/true)) {
    os << digits;
    return;
  }
  if (fvint.tryToString(digits, 16, /*upperCase=*/true)) {
    os << 'h' << digits;
    return;
  }
  fvint.tryToString(digits, 2, /*upperCase=*/true);
  os << 'b' << digits;
}
