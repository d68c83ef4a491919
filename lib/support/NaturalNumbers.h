//===- NaturalNumbers.h - Arithmetic on wide natural numbers ----*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Arithmetic on natural numbers of any length, for the digit conversions of
// wide FVInts in radixes that are not powers of two. `llvm::APInt` multiplies
// and divides in quadratic time; these multiply by the schoolbook method,
// Karatsuba's method or Toom-Cook 3-way splitting as the operands grow, and
// divide by powers of a radix through reciprocals refined by Newton steps.
// Shared by the FVInt sources; not installed.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_LIB_SUPPORT_NATURALNUMBERS_H
#define KORVI_LIB_SUPPORT_NATURALNUMBERS_H

#include "llvm/ADT/APInt.h"
#include "llvm/ADT/SmallVector.h"

#include <cstdint>
#include <optional>

namespace korvi::detail {

/// A natural number as little-endian 64-bit words. Every `Natural` that the
/// functions below take or return has no high zero words, so zero is the
/// empty vector and the word count orders numbers of different lengths.
using Natural = llvm::SmallVector<uint64_t, 0>;

/// `a * b`. Operands whose shorter side has fewer than 32 words multiply by
/// the schoolbook method, fewer than 256 by Karatsuba's method, longer ones
/// by Toom-Cook 3-way splitting.
Natural multiply(const Natural &a, const Natural &b);

/// `a += b`.
void add(Natural &a, const Natural &b);

/// The number of bits up to the highest set one; 0 for zero.
unsigned getBitLength(const Natural &n);

/// The natural number that the bits of `value` spell.
Natural toNatural(const llvm::APInt &value);

/// `n` as an `llvm::APInt` of `bitWidth` bits, which must hold it.
llvm::APInt toAPInt(const Natural &n, unsigned bitWidth);

/// The powers radix^(runLength * 2^k) of one radix, where radix^runLength is
/// the largest power of the radix that fits a word, and the reciprocals that
/// divide by them. Powers and reciprocals are computed when first asked for
/// and kept.
class RadixPowers {
public:
  explicit RadixPowers(unsigned radix);

  unsigned getRadix() const { return radix; }

  /// The number of digits that the power `k` has zeros.
  size_t getDigits(unsigned k) const { return size_t(runLength) << k; }

  /// radix^(runLength * 2^k).
  const Natural &getPower(unsigned k);

  /// `x` divided by the power `k`, where `x` is below its square: the
  /// quotient, and `x` replaced by the remainder.
  Natural divide(Natural &x, unsigned k);

private:
  /// A quotient of `x` by the power `k` that is at most a unit too small,
  /// when that quotient is so short that the reciprocal of the power `k - 1`
  /// gives it: the reciprocal of the power `k` is its square, and only its top
  /// bits count. No value otherwise. At the top of a
  /// conversion the power is often nearly as long as the value itself;
  /// computing its whole reciprocal there took half the time of a
  /// conversion.
  std::optional<Natural> estimateShortQuotient(const Natural &x, unsigned k);

  /// floor(2^(2L) / power k), where L is the bit length of the power.
  const Natural &getExactReciprocal(unsigned k);

  /// An estimate of floor(2^(2L) / power k), where L is the bit length of
  /// the power, within a few units; exact for the levels below the highest
  /// one asked for, from which the next level's estimate starts.
  const Natural &getReciprocal(unsigned k);

  /// The reciprocal of the power `k`: by `llvm::APInt` division for the
  /// first power, else from the square of the reciprocal of the level below
  /// refined by one Newton step; corrected to floor(2^(2L) / power k) when
  /// `exact` is set.
  Natural computeReciprocal(unsigned k, bool exact);

  unsigned radix;
  unsigned runLength;
  llvm::SmallVector<Natural> powers;
  llvm::SmallVector<Natural> exactReciprocals;
  Natural topReciprocal;
  unsigned topReciprocalLevel = ~0u;
};

} // namespace korvi::detail

#endif // KORVI_LIB_SUPPORT_NATURALNUMBERS_H
