//===- NaturalNumbers.cpp - Arithmetic on wide natural numbers ------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "NaturalNumbers.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/bit.h"

#include <algorithm>
#include <array>
#include <limits>

using namespace korvi;
using namespace korvi::detail;
using llvm::APInt;

namespace {

/// Drops the high zero words of `n`, which the invariant of `Natural` rules
/// out.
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

int compare(const Natural &a, const Natural &b) {
  if (a.size() != b.size())
    return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
  return 0;
}

/// `a -= b`, where `a` is not below `b`.
void subtract(Natural &a, const Natural &b) {
  subtractFrom(a.data(), a.size(), b.data(), b.size());
  trim(a);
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

} // namespace

Natural detail::multiply(const Natural &a, const Natural &b) {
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

void detail::add(Natural &a, const Natural &b) {
  a.resize(std::max(a.size(), b.size()) + 1, 0);
  addInto(a.data(), a.size(), b.data(), b.size());
  trim(a);
}

unsigned detail::getBitLength(const Natural &n) {
  return n.empty() ? 0 : n.size() * 64 - llvm::countl_zero(n.back());
}

Natural detail::toNatural(const APInt &value) {
  Natural result(value.getRawData(), value.getRawData() + value.getNumWords());
  trim(result);
  return result;
}

APInt detail::toAPInt(const Natural &n, unsigned bitWidth) {
  if (n.empty())
    return APInt::getZero(bitWidth);
  return APInt(bitWidth, n);
}

RadixPowers::RadixPowers(unsigned radix) : radix(radix) {
  uint64_t run = radix;
  runLength = 1;
  while (run <= std::numeric_limits<uint64_t>::max() / radix) {
    run *= radix;
    ++runLength;
  }
  powers.push_back(Natural{run});
}

const Natural &RadixPowers::getPower(unsigned k) {
  while (powers.size() <= k)
    powers.push_back(multiply(powers.back(), powers.back()));
  return powers[k];
}

Natural RadixPowers::divide(Natural &x, unsigned k) {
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

std::optional<Natural> RadixPowers::estimateShortQuotient(const Natural &x,
                                                          unsigned k) {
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

const Natural &RadixPowers::getExactReciprocal(unsigned k) {
  while (exactReciprocals.size() <= k)
    exactReciprocals.push_back(
        computeReciprocal(exactReciprocals.size(), /*exact=*/true));
  return exactReciprocals[k];
}

const Natural &RadixPowers::getReciprocal(unsigned k) {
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

Natural RadixPowers::computeReciprocal(unsigned k, bool exact) {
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
