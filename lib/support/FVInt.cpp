//===- FVInt.cpp - Four-valued integers -----------------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FVInt.h"

#include "mlir/IR/OpImplementation.h"
#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/bit.h"
#include "llvm/Support/ErrorHandling.h"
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
// divide and conquer over the powers radix^(runLength * 2^k) instead, on
// natural numbers held as little-endian words, with Karatsuba
// multiplication, and with division through reciprocals refined by Newton
// steps. Narrow values keep the group-by-group loops, which are faster there.
//===----------------------------------------------------------------------===//

/// A natural number as little-endian words without high zero words.
using Natural = llvm::SmallVector<uint64_t, 0>;

void trim(Natural &n) {
  while (!n.empty() && n.back() == 0)
    n.pop_back();
}

/// Operands with fewer words are multiplied by the schoolbook method.
constexpr size_t kKaratsubaThreshold = 32;

/// `r[0, n + m) = a[0, n) * b[0, m)` by the schoolbook method.
void multiplySchoolbook(const uint64_t *a, size_t n, const uint64_t *b,
                        size_t m, uint64_t *r) {
#if defined(__SIZEOF_INT128__)
  // Row 0 writes the words of the result, the others add to them. Rows go
  // two at a time, which loads and stores each word of the result half as
  // often and took a tenth off a conversion to decimal.
  using Word2 = unsigned __int128;
  std::fill(r, r + m, 0);
  size_t i = 0;
  for (; i + 1 < n; i += 2) {
    uint64_t a0 = a[i], a1 = a[i + 1], carry0 = 0, carry1 = 0;
    r[i + m] = 0;
    for (size_t j = 0; j < m; ++j) {
      Word2 t0 = static_cast<Word2>(a0) * b[j] + r[i + j] + carry0;
      r[i + j] = static_cast<uint64_t>(t0);
      carry0 = static_cast<uint64_t>(t0 >> 64);
      Word2 t1 = static_cast<Word2>(a1) * b[j] + r[i + j + 1] + carry1;
      r[i + j + 1] = static_cast<uint64_t>(t1);
      carry1 = static_cast<uint64_t>(t1 >> 64);
    }
    Word2 top = static_cast<Word2>(r[i + m]) + carry0;
    r[i + m] = static_cast<uint64_t>(top);
    r[i + m + 1] = carry1 + static_cast<uint64_t>(top >> 64);
  }
  for (; i < n; ++i) {
    uint64_t carry = 0, ai = a[i];
    for (size_t j = 0; j < m; ++j) {
      Word2 t = static_cast<Word2>(ai) * b[j] + r[i + j] + carry;
      r[i + j] = static_cast<uint64_t>(t);
      carry = static_cast<uint64_t>(t >> 64);
    }
    r[i + m] = carry;
  }
#else
  if (n == 0 || m == 0) {
    std::fill(r, r + n + m, 0);
    return;
  }
  APInt::tcFullMultiply(r, a, b, n, m);
#endif
}

/// `r[0, rn) += a[0, an)`; the sum must fit in `rn` words.
void addInto(uint64_t *r, size_t rn, const uint64_t *a, size_t an) {
  while (an > 0 && a[an - 1] == 0)
    --an;
  assert(an <= rn && "sum does not fit");
  uint64_t carry = 0;
  size_t i = 0;
  for (; i < an; ++i) {
    uint64_t sum;
    bool carryOut = __builtin_add_overflow(r[i], a[i], &sum);
    carryOut |= __builtin_add_overflow(sum, carry, &r[i]);
    carry = carryOut;
  }
  for (; carry && i < rn; ++i)
    carry = ++r[i] == 0;
  assert(!carry && "sum does not fit");
}

/// `r[0, rn) -= a[0, an)`; the difference must not be negative.
void subtractFrom(uint64_t *r, size_t rn, const uint64_t *a, size_t an) {
  while (an > 0 && a[an - 1] == 0)
    --an;
  uint64_t borrow = 0;
  size_t i = 0;
  for (; i < an; ++i) {
    uint64_t diff;
    bool borrowOut = __builtin_sub_overflow(r[i], a[i], &diff);
    borrowOut |= __builtin_sub_overflow(diff, borrow, &r[i]);
    borrow = borrowOut;
  }
  for (; borrow && i < rn; ++i)
    borrow = r[i]-- == 0;
  assert(!borrow && "difference is negative");
}

/// `r[0, n + m) = a[0, n) * b[0, m)` by Karatsuba's method. `scratch` has
/// room for `getScratchWords(n + m)` words, which the calls below it reuse;
/// allocating the temporaries on each call cost as much as the products of
/// the base case.
void multiplyWords(const uint64_t *a, size_t n, const uint64_t *b, size_t m,
                   uint64_t *r, uint64_t *scratch) {
  if (n < m) {
    std::swap(a, b);
    std::swap(n, m);
  }
  if (m < kKaratsubaThreshold) {
    multiplySchoolbook(a, n, b, m, r);
    return;
  }
  if (2 * m <= n) {
    // Unbalanced: multiply slices of `a` as long as `b`.
    std::fill(r, r + n + m, 0);
    uint64_t *slice = scratch;
    for (size_t i = 0; i < n; i += m) {
      size_t length = std::min(m, n - i);
      multiplyWords(a + i, length, b, m, slice, scratch + 2 * m);
      addInto(r + i, n + m - i, slice, length + m);
    }
    return;
  }
  // a = a1 B^h + a0 and b = b1 B^h + b0, with m >= h.
  size_t h = (n + 1) / 2;
  uint64_t *sumA = scratch, *sumB = sumA + h + 1, *middle = sumB + h + 1;
  uint64_t *rest = middle + 2 * h + 2;
  multiplyWords(a, h, b, h, r, rest);                         // z0 = a0 b0
  multiplyWords(a + h, n - h, b + h, m - h, r + 2 * h, rest); // z2 = a1 b1
  std::copy(a, a + h, sumA);
  sumA[h] = 0;
  addInto(sumA, h + 1, a + h, n - h);
  std::copy(b, b + h, sumB);
  sumB[h] = 0;
  addInto(sumB, h + 1, b + h, m - h);
  multiplyWords(sumA, h + 1, sumB, h + 1, middle, rest);
  subtractFrom(middle, 2 * h + 2, r, 2 * h);
  subtractFrom(middle, 2 * h + 2, r + 2 * h, n + m - 2 * h);
  addInto(r + h, n + m - h, middle, 2 * h + 2);
}

/// Enough scratch words for `multiplyWords` on operands of `total` words
/// together: each level takes at most three times its larger operand and
/// passes on a problem about half as large, plus two words.
size_t getScratchWords(size_t total) { return 6 * total + 64; }

/// Products whose shorter operand has fewer words are taken by Karatsuba's
/// method, longer ones by Toom-Cook 3-way splitting.
constexpr size_t kToomCook3Threshold = 256;

Natural multiplyToomCook3(const Natural &a, const Natural &b);

Natural multiply(const Natural &a, const Natural &b) {
  if (a.empty() || b.empty())
    return {};
  const Natural &longer = a.size() < b.size() ? b : a;
  const Natural &shorter = a.size() < b.size() ? a : b;
  if (shorter.size() >= kToomCook3Threshold)
    return multiplyToomCook3(longer, shorter);
  Natural product(a.size() + b.size());
  llvm::SmallVector<uint64_t, 0> scratch;
  scratch.resize_for_overwrite(getScratchWords(product.size()));
  multiplyWords(a.data(), a.size(), b.data(), b.size(), product.data(),
                scratch.data());
  trim(product);
  return product;
}

int compare(const Natural &a, const Natural &b) {
  if (a.size() != b.size())
    return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
  return 0;
}

void add(Natural &a, const Natural &b) {
  a.resize(std::max(a.size(), b.size()) + 1, 0);
  addInto(a.data(), a.size(), b.data(), b.size());
  trim(a);
}

/// `a -= b`, where `a` is not below `b`.
void subtract(Natural &a, const Natural &b) {
  subtractFrom(a.data(), a.size(), b.data(), b.size());
  trim(a);
}

unsigned getBitLength(const Natural &n) {
  return n.empty() ? 0 : n.size() * 64 - llvm::countl_zero(n.back());
}

/// `n` shifted right by `bits`.
Natural shiftRight(const Natural &n, unsigned bits) {
  size_t wordShift = bits / 64;
  unsigned bitShift = bits % 64;
  if (wordShift >= n.size())
    return {};
  Natural result(n.size() - wordShift);
  for (size_t i = 0; i < result.size(); ++i) {
    uint64_t low = n[i + wordShift] >> bitShift;
    uint64_t high = bitShift && i + wordShift + 1 < n.size()
                        ? n[i + wordShift + 1] << (64 - bitShift)
                        : 0;
    result[i] = low | high;
  }
  trim(result);
  return result;
}

/// `n` shifted left by `bits`.
Natural shiftLeft(const Natural &n, unsigned bits) {
  if (n.empty())
    return {};
  size_t wordShift = bits / 64;
  unsigned bitShift = bits % 64;
  Natural result(n.size() + wordShift + 1, 0);
  for (size_t i = 0; i < n.size(); ++i) {
    result[i + wordShift] |= n[i] << bitShift;
    if (bitShift)
      result[i + wordShift + 1] = n[i] >> (64 - bitShift);
  }
  trim(result);
  return result;
}

Natural getPowerOfTwo(unsigned exponent) {
  Natural result(exponent / 64 + 1, 0);
  result.back() = uint64_t(1) << (exponent % 64);
  return result;
}

/// Words `[begin, end)` of `n`, as far as it has them.
Natural getWordRange(const Natural &n, size_t begin, size_t end) {
  if (begin >= n.size())
    return {};
  Natural range(n.begin() + begin, n.begin() + std::min(end, n.size()));
  trim(range);
  return range;
}

/// An integer of either sign, for the interpolation of Toom-Cook products,
/// whose intermediate values may be negative.
struct SignedNatural {
  Natural magnitude;
  bool negative = false;
};

SignedNatural addSigned(SignedNatural a, const SignedNatural &b) {
  if (a.negative == b.negative) {
    add(a.magnitude, b.magnitude);
  } else if (compare(a.magnitude, b.magnitude) >= 0) {
    subtract(a.magnitude, b.magnitude);
  } else {
    Natural difference = b.magnitude;
    subtract(difference, a.magnitude);
    a = {std::move(difference), b.negative};
  }
  if (a.magnitude.empty())
    a.negative = false;
  return a;
}

SignedNatural subtractSigned(SignedNatural a, SignedNatural b) {
  b.negative = !b.negative && !b.magnitude.empty();
  return addSigned(std::move(a), b);
}

SignedNatural multiplySigned(const SignedNatural &a, const SignedNatural &b) {
  Natural product = multiply(a.magnitude, b.magnitude);
  bool negative = a.negative != b.negative && !product.empty();
  return {std::move(product), negative};
}

SignedNatural shiftRightSigned(const SignedNatural &a, unsigned bits) {
  Natural magnitude = shiftRight(a.magnitude, bits);
  bool negative = a.negative && !magnitude.empty();
  return {std::move(magnitude), negative};
}

/// `a / 3`, where 3 divides `a`.
SignedNatural divideExactlyBy3(SignedNatural a) {
  // With 2^64 = 3 q + 1 for q = 0x5555555555555555, the word w below a
  // remainder r is (r 2^64 + w) = 3 (r q + w / 3) + (r + w % 3).
  constexpr uint64_t kThirdOf2To64 = 0x5555555555555555u;
  uint64_t remainder = 0;
  for (size_t i = a.magnitude.size(); i-- > 0;) {
    uint64_t word = a.magnitude[i], rest = remainder + word % 3;
    a.magnitude[i] = remainder * kThirdOf2To64 + word / 3 + rest / 3;
    remainder = rest % 3;
  }
  assert(remainder == 0 && "not a multiple of 3");
  trim(a.magnitude);
  return a;
}

/// The values at 0, 1, -1, -2 and infinity of the polynomial
/// `x2 t^2 + x1 t + x0` whose coefficients are the thirds of `x` split at
/// word `k`.
std::array<SignedNatural, 5> evaluateThirds(const Natural &x, size_t k) {
  Natural x0 = getWordRange(x, 0, k), x1 = getWordRange(x, k, 2 * k),
          x2 = getWordRange(x, 2 * k, x.size());
  SignedNatural sum{x0};
  add(sum.magnitude, x2);
  SignedNatural atOne = addSigned(sum, {x1});
  SignedNatural atMinusOne = subtractSigned(std::move(sum), {x1});
  // p(-2) = 2 (p(-1) + x2) - x0.
  SignedNatural atMinusTwo = addSigned(atMinusOne, {x2});
  atMinusTwo.magnitude = shiftLeft(atMinusTwo.magnitude, 1);
  atMinusTwo = subtractSigned(std::move(atMinusTwo), {x0});
  return {SignedNatural{std::move(x0)}, std::move(atOne), std::move(atMinusOne),
          std::move(atMinusTwo), SignedNatural{std::move(x2)}};
}

/// `a * b` by Toom-Cook 3-way splitting, evaluated at 0, 1, -1, -2 and
/// infinity and interpolated in Bodrato's sequence. `b` is not longer than
/// `a`; while it is less than two thirds as long, slices of `a` are
/// multiplied instead.
Natural multiplyToomCook3(const Natural &a, const Natural &b) {
  size_t k = (a.size() + 2) / 3;
  if (b.size() <= 2 * k) {
    Natural product;
    for (size_t i = 0; i < a.size(); i += b.size()) {
      Natural slice = multiply(getWordRange(a, i, i + b.size()), b);
      Natural shifted(i, 0);
      shifted.append(slice.begin(), slice.end());
      add(product, shifted);
    }
    return product;
  }
  std::array<SignedNatural, 5> p = evaluateThirds(a, k);
  std::array<SignedNatural, 5> q = evaluateThirds(b, k);
  SignedNatural r0 = multiplySigned(p[0], q[0]);
  SignedNatural r1 = multiplySigned(p[1], q[1]);
  SignedNatural rMinus1 = multiplySigned(p[2], q[2]);
  SignedNatural rMinus2 = multiplySigned(p[3], q[3]);
  SignedNatural rInf = multiplySigned(p[4], q[4]);

  SignedNatural c3 = divideExactlyBy3(subtractSigned(rMinus2, r1));
  SignedNatural c1 = shiftRightSigned(subtractSigned(r1, rMinus1), 1);
  SignedNatural c2 = subtractSigned(rMinus1, r0);
  c3 = addSigned(shiftRightSigned(subtractSigned(c2, c3), 1),
                 {shiftLeft(rInf.magnitude, 1)});
  c2 = subtractSigned(addSigned(c2, c1), rInf);
  c1 = subtractSigned(c1, c3);
  assert(!c1.negative && !c2.negative && !c3.negative &&
         "coefficients of a product of naturals are natural");

  Natural product(a.size() + b.size() + 1, 0);
  size_t offset = 0;
  for (const SignedNatural *c : {&r0, &c1, &c2, &c3, &rInf}) {
    if (!c->magnitude.empty())
      addInto(product.data() + offset, product.size() - offset,
              c->magnitude.data(), c->magnitude.size());
    offset += k;
  }
  trim(product);
  return product;
}

Natural toNatural(const APInt &value) {
  Natural result(getWords(value));
  trim(result);
  return result;
}

APInt toAPInt(const Natural &n, unsigned bitWidth) {
  if (n.empty())
    return APInt::getZero(bitWidth);
  return APInt(bitWidth, n);
}

/// The powers radix^(runLength * 2^k) of one radix, where radix^runLength is
/// the largest power of the radix that fits a word, and the reciprocals that
/// divide by them.
class RadixPowers {
public:
  explicit RadixPowers(unsigned radix) : radix(radix) {
    uint64_t run = radix;
    runLength = 1;
    while (run <= std::numeric_limits<uint64_t>::max() / radix) {
      run *= radix;
      ++runLength;
    }
    powers.push_back(Natural{run});
  }

  unsigned getRadix() const { return radix; }

  /// The number of digits that the power `k` has zeros.
  size_t getDigits(unsigned k) const { return size_t(runLength) << k; }

  /// radix^(runLength * 2^k).
  const Natural &getPower(unsigned k) {
    while (powers.size() <= k)
      powers.push_back(multiply(powers.back(), powers.back()));
    return powers[k];
  }

  /// `x` divided by the power `k`, where `x` is below its square: the
  /// quotient, and `x` replaced by the remainder.
  Natural divide(Natural &x, unsigned k) {
    const Natural &power = getPower(k);
    unsigned bits = getBitLength(power);
    std::optional<Natural> shortQuotient = estimateShortQuotient(x, k);
    Natural quotient;
    if (shortQuotient) {
      quotient = std::move(*shortQuotient);
    } else {
      // The inverse is within a few units of 2^(2 bits) / power, and
      // x < 2^(2 bits), so the top bits of x give the quotient within a few
      // units, which the loops correct.
      const Natural &inverse = getReciprocal(k);
      unsigned dropped = bits - 2;
      quotient = shiftRight(multiply(shiftRight(x, dropped), inverse),
                            2 * bits - dropped);
    }
    Natural product = multiply(quotient, power);
    while (compare(product, x) > 0) {
      subtract(quotient, Natural{1});
      subtract(product, power);
    }
    subtract(x, product);
    while (compare(x, power) >= 0) {
      subtract(x, power);
      add(quotient, Natural{1});
    }
    return quotient;
  }

private:
  /// A quotient of `x` by the power `k` that is at most a unit too small,
  /// when that quotient is so short that the reciprocal of the power `k - 1`
  /// gives it: the reciprocal of the power `k` is its square, and only its top
  /// bits count. No value otherwise. At the top of a
  /// conversion the power is often nearly as long as the value itself;
  /// computing its whole reciprocal there took half the time of a
  /// conversion.
  std::optional<Natural> estimateShortQuotient(const Natural &x, unsigned k) {
    if (k == 0)
      return std::nullopt;
    unsigned bits = getBitLength(getPower(k));
    unsigned xBits = getBitLength(x);
    unsigned previousBits = getBitLength(getPower(k - 1));
    // x / power < 2^quotientBits.
    unsigned quotientBits = xBits > bits ? xBits - bits + 1 : 0;
    if (quotientBits == 0 || quotientBits + 32 > previousBits)
      return std::nullopt;
    // previous = floor(2^(2 previousBits) / power k-1), so its square is
    // 2^(4 previousBits) / power k to previousBits - 2 bits. Keeping
    // quotientBits + 16 bits of it, and of x all but bits - 8, leaves the
    // estimate within a unit, and never above the quotient.
    const Natural &previous = getExactReciprocal(k - 1);
    unsigned kept = quotientBits + 16;
    unsigned reciprocalDropped = getBitLength(previous) - kept;
    unsigned xDropped = bits - 8;
    Natural top = shiftRight(previous, reciprocalDropped);
    return shiftRight(multiply(shiftRight(x, xDropped), multiply(top, top)),
                      4 * previousBits - xDropped - 2 * reciprocalDropped);
  }

  /// floor(2^(2L) / power k), where L is the bit length of the power.
  const Natural &getExactReciprocal(unsigned k) {
    while (exactReciprocals.size() <= k)
      exactReciprocals.push_back(
          computeReciprocal(exactReciprocals.size(), /*exact=*/true));
    return exactReciprocals[k];
  }

  /// An estimate of floor(2^(2L) / power k), where L is the bit length of
  /// the power, within a few units; exact for the levels below the highest
  /// one asked for, from which the next level's estimate starts.
  const Natural &getReciprocal(unsigned k) {
    if (k < exactReciprocals.size())
      return exactReciprocals[k];
    while (exactReciprocals.size() < k)
      exactReciprocals.push_back(
          computeReciprocal(exactReciprocals.size(), /*exact=*/true));
    if (topReciprocalLevel != k) {
      topReciprocal = computeReciprocal(k, /*exact=*/false);
      topReciprocalLevel = k;
    }
    return topReciprocal;
  }

  Natural computeReciprocal(unsigned k, bool exact) {
    const Natural &power = getPower(k);
    unsigned bits = getBitLength(power), shift = 2 * bits;
    Natural estimate;
    if (k == 0) {
      APInt numerator = APInt::getOneBitSet(shift + 1, shift);
      estimate = toNatural(numerator.udiv(toAPInt(power, shift + 1)));
    } else {
      // The square of the previous reciprocal, y, is good to about half the
      // bits; one Newton step y + y (2^shift - power y) / 2^shift doubles
      // them. Only the good half of y and the top half of the difference
      // take part, so the step multiplies half-length numbers.
      const Natural &previous = exactReciprocals[k - 1];
      unsigned previousShift = 2 * getBitLength(getPower(k - 1));
      Natural y =
          shiftRight(multiply(previous, previous), 2 * previousShift - shift);
      unsigned kept = bits / 2 + 64;
      unsigned yDropped = getBitLength(y) > kept ? getBitLength(y) - kept : 0;
      y = shiftRight(y, yDropped);
      Natural scaled = multiply(power, y);
      Natural one = getPowerOfTwo(shift - yDropped);
      bool below = compare(scaled, one) <= 0;
      Natural difference = below ? one : scaled;
      subtract(difference, below ? scaled : one);
      unsigned differenceDropped =
          getBitLength(difference) > kept ? getBitLength(difference) - kept : 0;
      difference = shiftRight(difference, differenceDropped);
      assert(shift >= 2 * yDropped + differenceDropped &&
             "Newton step scales down");
      Natural step = shiftRight(multiply(y, difference),
                                shift - 2 * yDropped - differenceDropped);
      estimate = shiftLeft(y, yDropped);
      if (below) {
        add(estimate, step);
      } else {
        add(step, Natural{1});
        subtract(estimate, step);
      }
    }
    if (!exact)
      return estimate;
    // Make the estimate exact: 0 <= 2^shift - power * estimate < power.
    Natural product = multiply(power, estimate);
    Natural one = getPowerOfTwo(shift);
    while (compare(product, one) > 0) {
      subtract(estimate, Natural{1});
      subtract(product, power);
    }
    Natural remainder = one;
    subtract(remainder, product);
    while (compare(remainder, power) >= 0) {
      add(estimate, Natural{1});
      subtract(remainder, power);
    }
    return estimate;
  }

  unsigned radix;
  unsigned runLength;
  llvm::SmallVector<Natural> powers;
  llvm::SmallVector<Natural> exactReciprocals;
  Natural topReciprocal;
  unsigned topReciprocalLevel = ~0u;
};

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
  unsigned numWords = fvint.getValue().getNumWords(), count = 0;
  for (unsigned i = 0; i < numWords; ++i)
    count += llvm::popcount(fn(v[i], u[i]));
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
      if (isOne)
        result = square;
      else
        result *= square;
      isOne = false;
    }
    if (i + 1 < numBits)
      square *= square;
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
