//===- FVInt.cpp - Four-valued integers -----------------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FVInt.h"
#include "NaturalNumbers.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/Twine.h"
#include "llvm/ADT/bit.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/MathExtras.h"

#include <algorithm>

using namespace korvi;
using llvm::APInt;
using llvm::APSInt;

namespace {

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
  // The words are written in place into the result's own vectors, which
  // are not const objects; going through `llvm::APInt`'s word-array
  // constructor instead copied both vectors once more and doubled the time.
  APInt value = APInt::getZero(bitWidth), unknown = APInt::getZero(bitWidth);
  uint64_t *valueWords = const_cast<uint64_t *>(value.getRawData());
  uint64_t *unknownWords = const_cast<uint64_t *>(unknown.getRawData());
  unsigned numWords = value.getNumWords();
  for (unsigned i = 0; i < numWords; ++i)
    fn(av[i], au[i], bv[i], bu[i], valueWords[i], unknownWords[i]);
  // The unused bits of the top word must stay 0.
  if (unsigned usedBits = bitWidth % 64) {
    valueWords[numWords - 1] &= ~uint64_t(0) >> (64 - usedBits);
    unknownWords[numWords - 1] &= ~uint64_t(0) >> (64 - usedBits);
  }
  return FVInt(std::move(value), std::move(unknown));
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

/// The word functions of the bitwise operations for `mapWords`: a known 0
/// wins AND, a known 1 wins OR, and any unknown bit makes XOR unknown.
constexpr auto andWords = [](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu,
                             uint64_t &value, uint64_t &unknown) {
  // Not a known 0 on either side, and not known 1s on both.
  unknown = (au | av) & (bu | bv) & (au | bu);
  value = av & bv & ~unknown;
};

constexpr auto orWords = [](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu,
                            uint64_t &value, uint64_t &unknown) {
  uint64_t one = (av & ~au) | (bv & ~bu);
  unknown = (au | bu) & ~one;
  value = one;
};

constexpr auto xorWords = [](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu,
                             uint64_t &value, uint64_t &unknown) {
  unknown = au | bu;
  value = (av ^ bv) & ~unknown;
};

FVInt getKnownBit(bool bit) { return FVInt(APInt(1, bit)); }
FVInt getXBit() { return FVInt::fromBit(FVInt::Bit::X); }

/// The truth value of `operand` in one pass that stops at the first known 1:
/// 1 if some bit is a known 1, else X if some bit is unknown, else 0.
FVInt::Bit getTruthValue(const FVInt &operand) {
  bool anyUnknown = false;
  if (anyWord(operand, operand,
              [&](uint64_t v, uint64_t u, uint64_t, uint64_t) {
                anyUnknown |= u != 0;
                return (v & ~u) != 0;
              }))
    return FVInt::Bit::One;
  return anyUnknown ? FVInt::Bit::X : FVInt::Bit::Zero;
}

/// The bits of word `word` of `numWords` that a value of `bitWidth` bits
/// uses: all but the high bits of the top word beyond the width.
uint64_t getUsedBits(unsigned word, unsigned numWords, unsigned bitWidth) {
  if (word + 1 == numWords && bitWidth % 64)
    return ~uint64_t(0) >> (64 - bitWidth % 64);
  return ~uint64_t(0);
}

/// The number of bits set in the words `fn(value, unknown)` of `fvint`. The
/// unused high bits of the top words are 0 in both vectors, and `fn` must
/// keep them 0.
template <typename Fn> unsigned countWordBits(const FVInt &fvint, Fn fn) {
  const uint64_t *v = fvint.getValue().getRawData();
  const uint64_t *u = fvint.getUnknown().getRawData();
  unsigned numWords = fvint.getValue().getNumWords();
  // The bits are summed in parallel within each word, as `llvm::popcount`
  // does where the target lacks a population-count instruction: on the
  // baseline x86-64 target it calls a library routine per word, which made a
  // count of 65,536 bits three times slower.
  constexpr uint64_t kOdd = 0x5555555555555555u, kPairs = 0x3333333333333333u,
                     kNibbles = 0x0F0F0F0F0F0F0F0Fu,
                     kBytes = 0x0101010101010101u;
  unsigned count = 0;
  for (unsigned i = 0; i < numWords; ++i) {
    uint64_t x = fn(v[i], u[i]);
    x -= (x >> 1) & kOdd;
    x = (x & kPairs) + ((x >> 2) & kPairs);
    x = (x + (x >> 4)) & kNibbles;
    count += static_cast<unsigned>((x * kBytes) >> 56);
  }
  return count;
}

/// Whether every bit of `fvint` is unknown with the value bit `valueBit`: all
/// X for 0, all Z for 1.
bool isAllUnknown(const FVInt &fvint, bool valueBit) {
  const uint64_t *v = fvint.getValue().getRawData();
  const uint64_t *u = fvint.getUnknown().getRawData();
  unsigned numWords = fvint.getValue().getNumWords();
  unsigned bitWidth = fvint.getBitWidth();
  for (unsigned i = 0; i < numWords; ++i) {
    uint64_t used = getUsedBits(i, numWords, bitWidth);
    if (u[i] != used || v[i] != (valueBit ? used : 0))
      return false;
  }
  return true;
}

/// The result of a comparison `compare` of two known operands, or X when
/// either operand has an unknown bit.
FVInt compareKnown(const FVInt &lhs, const FVInt &rhs,
                   bool (APInt::*compare)(const APInt &) const) {
  if (lhs.hasUnknown() || rhs.hasUnknown())
    return getXBit();
  return getKnownBit((lhs.getValue().*compare)(rhs.getValue()));
}

/// Returns `bitWidth`, the width of the result of `operation`, after stopping
/// the program if it is wider than `FVInt::kMaxComputedBitWidth`.
unsigned checkComputedBitWidth(uint64_t bitWidth, const char *operation) {
  if (bitWidth > FVInt::kMaxComputedBitWidth)
    llvm::reportFatalUsageError(llvm::Twine("FVInt ") + operation + " of " +
                                llvm::Twine(bitWidth) +
                                " bits is wider than an APInt holds");
  return bitWidth;
}

/// `lhs * rhs` modulo 2 to their width. `APInt` multiplies in quadratic
/// time, some minutes for two values of 2^24 bits; wide operands go through
/// the natural-number engine's Karatsuba and Toom-Cook methods instead.
APInt multiplyModWidth(const APInt &lhs, const APInt &rhs) {
  constexpr unsigned kMinWordsForNaturalMultiply = 256;
  if (lhs.getNumWords() < kMinWordsForNaturalMultiply)
    return lhs * rhs;
  detail::Natural product =
      detail::multiply(detail::toNatural(lhs), detail::toNatural(rhs));
  if (product.empty())
    return APInt::getZero(lhs.getBitWidth());
  // The constructor drops the words past the width.
  return APInt(lhs.getBitWidth(), llvm::ArrayRef<uint64_t>(product));
}

/// `base` to the power `exponent` modulo 2 to the width of `base`, by
/// squaring and multiplying.
APInt powModWidth(const APInt &base, const APInt &exponent) {
  unsigned bitWidth = base.getBitWidth();
  if (bitWidth == 0)
    return base;
  APInt result(bitWidth, 1);
  // A base with t trailing zeros to a power of at least width / t is 0 (a
  // zero base to any positive power); for an odd one only the exponent's low
  // `bitWidth` bits count, as its powers repeat with a period dividing 2 to
  // the width. Bases of 1 and -1 take no multiplication at all.
  if (!base[0]) {
    unsigned trailingZeros = base.countr_zero();
    if (exponent.uge(llvm::divideCeil(bitWidth, trailingZeros)))
      return APInt::getZero(bitWidth);
  } else if (base.isOne() || base.isAllOnes()) {
    return exponent.getBitWidth() != 0 && exponent[0] ? base : result;
  }
  unsigned numBits = std::min(exponent.getActiveBits(), bitWidth);
  APInt square = base;
  // The first power taken is copied, not multiplied into 1.
  bool isOne = true;
  for (unsigned i = 0; i < numBits; ++i) {
    if (exponent[i]) {
      result = isOne ? square : multiplyModWidth(result, square);
      isOne = false;
    }
    if (i + 1 < numBits)
      square = multiplyModWidth(square, square);
  }
  return result;
}

} // namespace

//===----------------------------------------------------------------------===//
// Value model
//===----------------------------------------------------------------------===//

bool FVInt::anyBitSet(const APInt &bits) {
  const uint64_t *words = bits.getRawData();
  unsigned numWords = bits.getNumWords(), i = 0;
  constexpr unsigned kBlock = 8;
  for (; i + kBlock <= numWords; i += kBlock) {
    uint64_t any = 0;
    for (unsigned j = 0; j < kBlock; ++j)
      any |= words[i + j];
    if (any)
      return true;
  }
  for (; i < numWords; ++i)
    if (words[i])
      return true;
  return false;
}

unsigned FVInt::countOnes() const {
  return countWordBits(*this, [](uint64_t v, uint64_t u) { return v & ~u; });
}

unsigned FVInt::countZeros() const {
  return getBitWidth() -
         countWordBits(*this, [](uint64_t v, uint64_t u) { return v | u; });
}

unsigned FVInt::countXs() const {
  return countWordBits(*this, [](uint64_t v, uint64_t u) { return u & ~v; });
}

unsigned FVInt::countZs() const {
  return countWordBits(*this, [](uint64_t v, uint64_t u) { return u & v; });
}

bool FVInt::isAllX() const { return isAllUnknown(*this, /*valueBit=*/false); }

bool FVInt::isAllZ() const { return isAllUnknown(*this, /*valueBit=*/true); }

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
  if (!hasUnknown())
    return FVInt(sextZeroWidth(value, bitWidth));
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
  return *this = mapWords(*this, rhs, andWords);
}

FVInt &FVInt::operator|=(const FVInt &rhs) {
  if (!hasUnknown() && !rhs.hasUnknown()) {
    value |= rhs.value;
    return *this;
  }
  return *this = mapWords(*this, rhs, orWords);
}

FVInt &FVInt::operator^=(const FVInt &rhs) {
  if (!hasUnknown() && !rhs.hasUnknown()) {
    value ^= rhs.value;
    return *this;
  }
  return *this = mapWords(*this, rhs, xorWords);
}

FVInt detail::andWithUnknown(const FVInt &lhs, const FVInt &rhs) {
  return mapWords(lhs, rhs, andWords);
}

FVInt detail::orWithUnknown(const FVInt &lhs, const FVInt &rhs) {
  return mapWords(lhs, rhs, orWords);
}

FVInt detail::xorWithUnknown(const FVInt &lhs, const FVInt &rhs) {
  return mapWords(lhs, rhs, xorWords);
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
  // A known 0 is a bit with neither the value nor the unknown bit set; the
  // unused bits of the top word are neither.
  const uint64_t *v = value.getRawData(), *u = unknown.getRawData();
  unsigned numWords = value.getNumWords(), bitWidth = getBitWidth();
  for (unsigned i = 0; i < numWords; ++i) {
    uint64_t used = getUsedBits(i, numWords, bitWidth);
    if (~(v[i] | u[i]) & used)
      return getKnownBit(false);
  }
  return hasUnknown() ? getXBit() : getKnownBit(true);
}

FVInt FVInt::reduceOr() const { return fromBit(getTruthValue(*this)); }

FVInt FVInt::reduceXor() const {
  if (hasUnknown())
    return getXBit();
  return getKnownBit(value.popcount() & 1);
}

FVInt FVInt::logicalNot() const {
  switch (getTruthValue(*this)) {
  case Bit::One:
    return getKnownBit(false);
  case Bit::Zero:
    return getKnownBit(true);
  default:
    return getXBit();
  }
}

FVInt FVInt::logicalAnd(const FVInt &rhs) const {
  Bit lhsTruth = getTruthValue(*this), rhsTruth = getTruthValue(rhs);
  if (lhsTruth == Bit::Zero || rhsTruth == Bit::Zero)
    return getKnownBit(false);
  if (lhsTruth == Bit::One && rhsTruth == Bit::One)
    return getKnownBit(true);
  return getXBit();
}

FVInt FVInt::logicalOr(const FVInt &rhs) const {
  Bit lhsTruth = getTruthValue(*this), rhsTruth = getTruthValue(rhs);
  if (lhsTruth == Bit::One || rhsTruth == Bit::One)
    return getKnownBit(true);
  if (lhsTruth == Bit::Zero && rhsTruth == Bit::Zero)
    return getKnownBit(false);
  return getXBit();
}

FVInt FVInt::logicalEq(const FVInt &rhs) const {
  // One pass that stops at the first known difference.
  bool anyUnknown = false;
  if (anyWord(*this, rhs,
              [&](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu) {
                anyUnknown |= (au | bu) != 0;
                return ((av ^ bv) & ~(au | bu)) != 0;
              }))
    return getKnownBit(false);
  return anyUnknown ? getXBit() : getKnownBit(true);
}

FVInt FVInt::caseEq(const FVInt &rhs) const {
  return getKnownBit(value == rhs.value && unknown == rhs.unknown);
}

FVInt FVInt::wildcardEq(const FVInt &rhs) const {
  // Over the bits that `rhs` knows: a known difference gives 0, an unknown
  // bit of this value X.
  bool anyUnknown = false;
  if (anyWord(*this, rhs,
              [&](uint64_t av, uint64_t au, uint64_t bv, uint64_t bu) {
                anyUnknown |= (au & ~bu) != 0;
                return ((av ^ bv) & ~(au | bu)) != 0;
              }))
    return getKnownBit(false);
  return anyUnknown ? getXBit() : getKnownBit(true);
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
  value = multiplyModWidth(value, rhs.value);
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
  // A zero-width value has no 1 to give for an even exponent below.
  if (bitWidth == 0)
    return *this;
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
  switch (getTruthValue(cond)) {
  case Bit::One:
    return lhs;
  case Bit::Zero:
    return rhs;
  default:
    return merge(lhs, rhs);
  }
}

FVInt FVInt::concat(const FVInt &low) const {
  checkComputedBitWidth(uint64_t(getBitWidth()) + low.getBitWidth(),
                        "concatenation");
  if (!hasUnknown() && !low.hasUnknown())
    return FVInt(value.concat(low.value));
  return FVInt(value.concat(low.value), unknown.concat(low.unknown));
}

FVInt FVInt::replicate(unsigned count) const {
  unsigned bitWidth = getBitWidth();
  unsigned resultWidth =
      checkComputedBitWidth(uint64_t(bitWidth) * count, "replication");
  APInt resultValue = APInt::getZero(resultWidth);
  APInt resultUnknown = APInt::getZero(resultWidth);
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
  if (lowBit.hasUnknown() || numBits == 0)
    return getAllX(numBits);
  // The selected range [low, low + numBits) clipped to [0, width).
  int64_t bitWidth = getBitWidth();
  const APInt &low = lowBit.value;
  if (low.getBitWidth() == 0)
    return extractBits(numBits, FVInt(APInt(1, 0)), false);
  bool negative = lowBitSigned && low.isNegative();
  if (negative ? low.getSignificantBits() > 33 : low.getActiveBits() > 32)
    return getAllX(numBits);
  int64_t first = negative ? low.getSExtValue() : int64_t(low.getZExtValue());
  if (first >= 0 && first + numBits <= bitWidth)
    return extractBits(numBits, first);
  FVInt result = getAllX(numBits);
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
