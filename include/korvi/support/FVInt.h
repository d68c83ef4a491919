//===- FVInt.h - Four-valued integers ---------------------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// An arbitrary-width integer whose bits take the four logic values of hardware
// description languages (0, 1, X and Z), its digit-string forms, and the form
// in which dialects write four-valued constants in MLIR assembly.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_FVINT_H
#define KORVI_SUPPORT_FVINT_H

#include "llvm/ADT/APInt.h"
#include "llvm/ADT/APSInt.h"
#include "llvm/ADT/DenseMapInfo.h"
#include "llvm/ADT/Hashing.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/LogicalResult.h"

#include <cassert>
#include <limits>
#include <optional>

namespace llvm {
class raw_ostream;
} // namespace llvm

namespace mlir {
class AsmParser;
class AsmPrinter;
} // namespace mlir

namespace korvi {

/// A four-valued integer of any width, zero included.
///
/// The value is held as two bit vectors of one width, `value` and `unknown`.
/// Bit `i` is 0, 1, X or Z as the pair (unknown bit `i`, value bit `i`) is
/// (0,0), (0,1), (1,0) or (1,1). A value whose `unknown` vector is zero is an
/// ordinary two-valued integer equal to `value`.
class FVInt {
public:
  /// The widest value that `tryFromString` builds.
  static constexpr unsigned kMaxBitWidth = 1u << 31;

  /// The widest value that `concat` and `replicate`, which compute the width
  /// of their result from their operands, build: the widest `llvm::APInt`,
  /// whose width is an `unsigned`. A wider result stops the program through
  /// `llvm::reportFatalUsageError` in every build, before any bit is written;
  /// a caller whose widths come from its input checks them against this
  /// first. The other operations take the result width from their caller
  /// (`zext`, `sext`, `trunc`, `extractBits`) or keep an operand's width.
  static constexpr unsigned kMaxComputedBitWidth =
      std::numeric_limits<unsigned>::max();

  /// The logic value of one bit.
  enum class Bit : uint8_t { Zero, One, X, Z };

  /// A 1-bit known 0, as a default-constructed `llvm::APInt` is 1-bit 0.
  FVInt() : FVInt(llvm::APInt()) {}

  /// A fully known integer equal to `value`.
  explicit FVInt(llvm::APInt value)
      : value(std::move(value)),
        unknown(llvm::APInt::getZero(this->value.getBitWidth())) {}

  /// The integer with the given value and unknown bits, which must have the
  /// same width.
  FVInt(llvm::APInt value, llvm::APInt unknown)
      : value(std::move(value)), unknown(std::move(unknown)) {
    assert(this->value.getBitWidth() == this->unknown.getBitWidth() &&
           "value and unknown bits must have the same width");
  }

  /// The number of bits.
  unsigned getBitWidth() const { return value.getBitWidth(); }

  /// The value bits. At unknown positions a 0 marks X and a 1 marks Z.
  const llvm::APInt &getValue() const { return value; }

  /// The unknown bits: a 1 marks a bit that is X or Z.
  const llvm::APInt &getUnknown() const { return unknown; }

  /// Whether any bit is X or Z.
  bool hasUnknown() const {
    return unknown.isSingleWord() ? !unknown.isZero() : anyBitSet(unknown);
  }

  /// The logic value of bit `index`, which must be below the width.
  Bit getBit(unsigned index) const {
    if (unknown[index])
      return value[index] ? Bit::Z : Bit::X;
    return value[index] ? Bit::One : Bit::Zero;
  }

  /// Sets bit `index`, which must be below the width, to `bit`.
  void setBit(unsigned index, Bit bit) {
    value.setBitVal(index, bit == Bit::One || bit == Bit::Z);
    unknown.setBitVal(index, bit == Bit::X || bit == Bit::Z);
  }

  /// The number of bits that are a known 1, a known 0, X and Z. The four
  /// counts add up to the width.
  unsigned countOnes() const;
  unsigned countZeros() const;
  unsigned countXs() const;
  unsigned countZs() const;

  /// Whether every bit is known (0 or 1), every bit is X, and every bit is
  /// Z. Like `llvm::APInt::isAllOnes`, they hold for a zero-width value,
  /// which has no bit to break them, so all three are true at width 0; a
  /// value of any other width is at most one of them.
  bool isAllKnown() const { return !hasUnknown(); }
  bool isAllX() const;
  bool isAllZ() const;

  /// Zero extension to `bitWidth`, which must not be below the current width.
  /// The new high bits are known 0.
  FVInt zext(unsigned bitWidth) const;

  /// Sign extension to `bitWidth`, which must not be below the current width.
  /// The new high bits copy the top bit, whatever its logic value; a
  /// zero-width value extends to a known 0.
  FVInt sext(unsigned bitWidth) const;

  /// Truncation to `bitWidth`, which must not be above the current width.
  FVInt trunc(unsigned bitWidth) const {
    return FVInt(value.trunc(bitWidth), unknown.trunc(bitWidth));
  }

  /// Two's-complement negation in place. A fully known value negates as an
  /// integer; a value with any X or Z bit becomes all X.
  void negate();

  /// A value of `bitWidth` bits that are all X.
  static FVInt getAllX(unsigned bitWidth) {
    return FVInt(llvm::APInt::getZero(bitWidth),
                 llvm::APInt::getAllOnes(bitWidth));
  }

  /// The 1-bit value of `bit`.
  static FVInt fromBit(Bit bit) {
    FVInt result(llvm::APInt(1, 0));
    result.setBit(0, bit);
    return result;
  }

  //===--------------------------------------------------------------------===//
  // Four-valued operations
  //
  // They follow the rules of SystemVerilog (IEEE 1800-2017, clause 11.4): an
  // operation that reads a Z bit treats it as X, so none of them yields Z
  // except those that only move or pick bits (shifts, concatenation,
  // replication, bit and part selection, extension, and `select` under a
  // known condition). Binary operations take operands of one width, except
  // where noted; sizing the operands is the caller's part. When no operand
  // has an unknown bit, each operation is the `llvm::APInt` operation after a
  // check of the unknown bits.
  //===--------------------------------------------------------------------===//

  /// Bitwise NOT: 0 and 1 swap, X and Z give X.
  FVInt operator~() const;

  /// Bitwise AND: a known 0 on either side gives 0, two known 1s give 1, and
  /// every other pair gives X.
  FVInt &operator&=(const FVInt &rhs);
  /// Bitwise OR: a known 1 on either side gives 1, two known 0s give 0, and
  /// every other pair gives X.
  FVInt &operator|=(const FVInt &rhs);
  /// Bitwise XOR: an X or Z on either side gives X.
  FVInt &operator^=(const FVInt &rhs);
  /// Bitwise XNOR, the NOT of the XOR: an X or Z on either side gives X.
  FVInt xnor(const FVInt &rhs) const;

  /// Reduction AND to one bit: 0 if any bit is a known 0, else X if any bit
  /// is unknown, else 1. A zero-width value reduces to 1.
  FVInt reduceAnd() const;
  /// Reduction OR to one bit: 1 if any bit is a known 1, else X if any bit
  /// is unknown, else 0. This is also the truth value of the operand of
  /// logical operators. A zero-width value reduces to 0.
  FVInt reduceOr() const;
  /// Reduction XOR to one bit: X if any bit is unknown, else the parity.
  FVInt reduceXor() const;
  /// Reduction NAND, NOR and XNOR: the NOT of the AND, OR and XOR.
  FVInt reduceNand() const { return ~reduceAnd(); }
  FVInt reduceNor() const { return ~reduceOr(); }
  FVInt reduceXnor() const { return ~reduceXor(); }

  /// Logical NOT to one bit: 1 if every bit is a known 0, 0 if some bit is a
  /// known 1, X otherwise.
  FVInt logicalNot() const;
  /// Logical AND to one bit of the truth values (`reduceOr`) of two operands
  /// of any widths: 0 if either is 0, 1 if both are 1, X otherwise.
  FVInt logicalAnd(const FVInt &rhs) const;
  /// Logical OR to one bit of the truth values of two operands of any widths:
  /// 1 if either is 1, 0 if both are 0, X otherwise.
  FVInt logicalOr(const FVInt &rhs) const;

  /// Logical equality `==` to one bit: 0 if some bit is known on both sides
  /// and differs, else X if any bit is unknown, else 1.
  FVInt logicalEq(const FVInt &rhs) const;
  /// Logical inequality `!=`: the NOT of `logicalEq`.
  FVInt logicalNe(const FVInt &rhs) const { return ~logicalEq(rhs); }
  /// Case equality `===` to a known bit: 1 exactly when every bit has the
  /// same logic value, X and Z compared as values.
  FVInt caseEq(const FVInt &rhs) const;
  /// Case inequality `!==`: the NOT of `caseEq`, a known bit.
  FVInt caseNe(const FVInt &rhs) const { return ~caseEq(rhs); }
  /// Wildcard equality `==?` to one bit: bits where `rhs` is X or Z match
  /// anything; over the other bits it is `logicalEq`.
  FVInt wildcardEq(const FVInt &rhs) const;
  /// Wildcard inequality `!=?`: the NOT of `wildcardEq`.
  FVInt wildcardNe(const FVInt &rhs) const { return ~wildcardEq(rhs); }

  /// Unsigned and signed relational comparisons to one bit: X when any bit
  /// of either operand is unknown, else the comparison as `llvm::APInt`
  /// makes it.
  FVInt ult(const FVInt &rhs) const;
  FVInt ule(const FVInt &rhs) const;
  FVInt ugt(const FVInt &rhs) const { return rhs.ult(*this); }
  FVInt uge(const FVInt &rhs) const { return rhs.ule(*this); }
  FVInt slt(const FVInt &rhs) const;
  FVInt sle(const FVInt &rhs) const;
  FVInt sgt(const FVInt &rhs) const { return rhs.slt(*this); }
  FVInt sge(const FVInt &rhs) const { return rhs.sle(*this); }

  /// Arithmetic modulo 2 to the width. Any unknown bit in either operand
  /// makes the whole result X; so does a zero divisor in the divisions and
  /// remainders. Signed division truncates towards zero and the signed
  /// remainder takes the sign of the dividend.
  FVInt &operator+=(const FVInt &rhs);
  FVInt &operator-=(const FVInt &rhs);
  FVInt &operator*=(const FVInt &rhs);
  FVInt udiv(const FVInt &rhs) const;
  FVInt sdiv(const FVInt &rhs) const;
  FVInt urem(const FVInt &rhs) const;
  FVInt srem(const FVInt &rhs) const;

  /// Power `**` at the width of this base; `exponent` may have any width.
  /// `baseSigned` and `exponentSigned` say how each operand reads. Any
  /// unknown bit makes the result all X. A zero exponent gives 1. A negative
  /// exponent gives all X for a zero base, 1 for a base of 1, 1 or -1 (as
  /// the exponent is even or odd) for a signed base of -1, and 0 otherwise.
  /// A zero-width base gives the zero-width value, whatever the exponent.
  FVInt pow(const FVInt &exponent, bool baseSigned, bool exponentSigned) const;

  /// Shifts by `amount`, an unsigned number of any width. An unknown bit in
  /// the amount makes the result all X; otherwise the bits of this value,
  /// unknown ones included, move by the amount, and shifting by the width or
  /// more leaves no bit of it. `shl` and `lshr` shift in known 0s; `ashr`
  /// shifts in copies of the top bit, whatever its logic value.
  FVInt shl(const FVInt &amount) const;
  FVInt lshr(const FVInt &amount) const;
  FVInt ashr(const FVInt &amount) const;

  /// The result of `cond ? lhs : rhs` when `cond` is unknown: each bit on
  /// which the operands, of one width, agree in a known 0 or 1 keeps it, and
  /// every other bit is X.
  static FVInt merge(const FVInt &lhs, const FVInt &rhs);

  /// `cond ? lhs : rhs` for operands of one width: `lhs` when the truth value
  /// of `cond` (`reduceOr`) is 1, `rhs` when it is 0, and their `merge`
  /// otherwise.
  static FVInt select(const FVInt &cond, const FVInt &lhs, const FVInt &rhs);

  /// Concatenation: this value in the high bits, `low` in the low bits. The
  /// sum of the widths must not exceed `kMaxComputedBitWidth`.
  FVInt concat(const FVInt &low) const;

  /// `count` copies of this value side by side; zero copies give width 0.
  /// The width times `count` must not exceed `kMaxComputedBitWidth`.
  FVInt replicate(unsigned count) const;

  /// The `numBits` bits from bit `lowBit` up, which must lie within the
  /// width.
  FVInt extractBits(unsigned numBits, unsigned lowBit) const {
    return FVInt(value.extractBits(numBits, lowBit),
                 unknown.extractBits(numBits, lowBit));
  }

  /// The part select of `numBits` bits from bit `lowBit` up, where `lowBit`
  /// is read as a signed or unsigned number as `lowBitSigned` says. Bits
  /// outside the width read as X, and an unknown bit in `lowBit` makes the
  /// whole result X. With `numBits` 1 this is a bit select.
  FVInt extractBits(unsigned numBits, const FVInt &lowBit,
                    bool lowBitSigned) const;

  /// Parses a string of digits in `radix` (2 to 36), most significant first.
  ///
  /// Letters are read case-insensitively; "0" to "9" and "a" to "y" without
  /// "x" are the digit values 0 to 34. In a power-of-two radix "x" and "z"
  /// stand for a whole digit of X or Z bits. The result has as many bits per
  /// digit as the smallest power of two not below `radix` needs, whatever the
  /// digits; for example "FF" in radix 16 gives 8 bits and "255" in radix 10
  /// gives 12. Returns no value for an empty text, an invalid character, a
  /// digit not below the radix, an X or Z digit in any other radix, a radix
  /// outside 2 to 36, or a text so long that its width would exceed
  /// `kMaxBitWidth`.
  static std::optional<FVInt> tryFromString(llvm::StringRef text,
                                            unsigned radix);

  /// Appends the digits of this value in `radix` (2 to 36) to `out`, most
  /// significant first and without leading zero digits ("0" for zero), and
  /// returns true. Letter digits, "X" and "Z" are upper case when `upperCase`
  /// is set. A digit holding unknown bits is written as "X" or "Z" when all of
  /// its bits are X or all are Z; any other digit with unknown bits, an
  /// unknown bit in a radix that is not a power of two, or a radix outside 2
  /// to 36 makes the call return false and leave `out` as it was.
  bool tryToString(llvm::SmallVectorImpl<char> &out, unsigned radix,
                   bool upperCase) const;

  /// Writes the upper-case digits in the first of radix 10, 16 and 2 that can
  /// represent this value, without prefix or sign.
  void print(llvm::raw_ostream &os) const;

  /// Equality of width and of every bit. Values of different widths are never
  /// equal.
  bool operator==(const FVInt &other) const {
    return getBitWidth() == other.getBitWidth() && value == other.value &&
           unknown == other.unknown;
  }
  bool operator!=(const FVInt &other) const { return !(*this == other); }

private:
  /// Whether any bit of a multi-word `bits` is set. `llvm::APInt::isZero`
  /// counts leading zeros word by word, which took more than half the time
  /// of a fully known 65,536-bit AND; an OR over blocks of words is several
  /// times faster.
  static bool anyBitSet(const llvm::APInt &bits);

  llvm::APInt value;
  llvm::APInt unknown;
};

namespace detail {
/// The bitwise operations of `operator&`, `operator|` and `operator^` when
/// an operand has unknown bits.
FVInt andWithUnknown(const FVInt &lhs, const FVInt &rhs);
FVInt orWithUnknown(const FVInt &lhs, const FVInt &rhs);
FVInt xorWithUnknown(const FVInt &lhs, const FVInt &rhs);
} // namespace detail

// The bitwise and arithmetic operations of `FVInt::operator&=` and its
// siblings, into a new value. They are inline so that fully known values of
// a word cost what the inline `llvm::APInt` operations cost.

inline FVInt operator&(const FVInt &lhs, const FVInt &rhs) {
  if (!lhs.hasUnknown() && !rhs.hasUnknown())
    return FVInt(lhs.getValue() & rhs.getValue());
  return detail::andWithUnknown(lhs, rhs);
}

inline FVInt operator|(const FVInt &lhs, const FVInt &rhs) {
  if (!lhs.hasUnknown() && !rhs.hasUnknown())
    return FVInt(lhs.getValue() | rhs.getValue());
  return detail::orWithUnknown(lhs, rhs);
}

inline FVInt operator^(const FVInt &lhs, const FVInt &rhs) {
  if (!lhs.hasUnknown() && !rhs.hasUnknown())
    return FVInt(lhs.getValue() ^ rhs.getValue());
  return detail::xorWithUnknown(lhs, rhs);
}

inline FVInt operator+(const FVInt &lhs, const FVInt &rhs) {
  if (lhs.hasUnknown() || rhs.hasUnknown())
    return FVInt::getAllX(lhs.getBitWidth());
  return FVInt(lhs.getValue() + rhs.getValue());
}

inline FVInt operator-(const FVInt &lhs, const FVInt &rhs) {
  if (lhs.hasUnknown() || rhs.hasUnknown())
    return FVInt::getAllX(lhs.getBitWidth());
  return FVInt(lhs.getValue() - rhs.getValue());
}

inline FVInt operator*(const FVInt &lhs, const FVInt &rhs) {
  FVInt result = lhs;
  result *= rhs;
  return result;
}

/// Two's-complement negation as `FVInt::negate` makes it.
inline FVInt operator-(const FVInt &value) {
  if (!value.hasUnknown())
    return FVInt(-value.getValue());
  return FVInt::getAllX(value.getBitWidth());
}

/// Writes `fvint` as `FVInt::print` does.
inline llvm::raw_ostream &operator<<(llvm::raw_ostream &os,
                                     const FVInt &fvint) {
  fvint.print(os);
  return os;
}

/// The hash of the value and unknown bits. X and Z bits hash differently.
llvm::hash_code hash_value(const FVInt &fvint);

/// Sign extension of `value` to `bitWidth`; a zero-width `value` extends to
/// zero.
llvm::APInt sextZeroWidth(llvm::APInt value, unsigned bitWidth);

/// Extension or truncation of `value` to `bitWidth` by its own signedness; a
/// zero-width `value` gives zero. The result keeps the signedness of `value`.
llvm::APSInt extOrTruncZeroWidth(llvm::APSInt value, unsigned bitWidth);

/// Parses a four-valued constant: a decimal integer as MLIR reads it (a
/// leading "-" included, with the width MLIR gives it), "h" followed by
/// hexadecimal digits, or "b" followed by binary digits, where "X" and "Z"
/// are whole digits. A hexadecimal or binary constant gets one bit more than
/// its digits need, a known 0 on top, so that it never reads as negative.
/// Errors are reported at the start of the constant; `result` is written only
/// on success.
llvm::ParseResult parseFVInt(mlir::AsmParser &parser, FVInt &result);

/// Prints `fvint` in the form `parseFVInt` reads: a negative decimal when the
/// value is fully known and its top bit is set (for widths of at least 2),
/// else a decimal, else "h" and hexadecimal digits, else "b" and binary
/// digits.
void printFVInt(mlir::AsmPrinter &printer, const FVInt &fvint);

} // namespace korvi

namespace llvm {

/// Lets `FVInt` key a `DenseMap`. The empty and tombstone keys are zero-width
/// values that no ordinary zero-width value equals.
template <> struct DenseMapInfo<korvi::FVInt> {
  static korvi::FVInt getEmptyKey() {
    return korvi::FVInt(DenseMapInfo<APInt>::getEmptyKey(), APInt::getZero(0));
  }
  static korvi::FVInt getTombstoneKey() {
    return korvi::FVInt(DenseMapInfo<APInt>::getTombstoneKey(),
                        APInt::getZero(0));
  }
  static unsigned getHashValue(const korvi::FVInt &key) {
    return static_cast<unsigned>(korvi::hash_value(key));
  }
  static bool isEqual(const korvi::FVInt &lhs, const korvi::FVInt &rhs) {
    return lhs == rhs;
  }
};

} // namespace llvm

#endif // KORVI_SUPPORT_FVINT_H
