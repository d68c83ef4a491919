//===- FVIntDisplay.h - SystemVerilog text forms of FVInts ------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The forms in which SystemVerilog writes a four-valued integer: as a sized
// literal in source text, and as the `$display` conversions `%b`, `%o`, `%d`
// and `%h` show it (IEEE 1800-2017, 5.7.1 and 21.2.1).
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_FVINTDISPLAY_H
#define KORVI_SUPPORT_FVINTDISPLAY_H

#include "korvi/support/FVInt.h"

namespace llvm {
class raw_ostream;
} // namespace llvm

namespace korvi {

/// Writes `value` as a sized binary literal: the width, `'b` (`'sb` when
/// `isSigned` is set), then one digit per bit, most significant first, each
/// `0`, `1`, `x` or `z`, with a `_` between groups of four counted from the
/// least significant bit: `8'b10xz_0011`, `4'sb1101`, `5'b1_0000`. A
/// zero-width value writes `0'b` and no digit, which no SystemVerilog literal
/// spells; every other output reads back as the same value and type.
void printSizedLiteral(llvm::raw_ostream &os, const FVInt &value,
                       bool isSigned);

/// The conversions of `$display`.
enum class DisplayRadix {
  Binary,     ///< `%b`: one digit per bit.
  Octal,      ///< `%o`: one digit per three bits.
  Decimal,    ///< `%d`: the number.
  Hexadecimal ///< `%h`: one digit per four bits.
};

/// Writes `value` as `$display` shows it under the conversion `radix`
/// (`%b`, `%o`, `%d` or `%h`), or, with `minimumWidth` set, under the same
/// conversion with the `0` width flag (`%0b`, `%0o`, `%0d`, `%0h`).
///
/// Binary, octal and hexadecimal: the bits are grouped into digits from the
/// least significant end, the top digit holding what remains (an 8-bit
/// value has three octal digits, the top one of two bits). A digit whose
/// bits are all known is `0` to `9` or `a` to `f`; a digit whose bits are
/// all X is `x`, all Z `z`; a digit that mixes them, or mixes known and
/// unknown bits, is `X` if any of its bits is X and `Z` otherwise. Every
/// digit is written, leading zeros included; with `minimumWidth` the leading
/// `0` digits are dropped, down to one digit. `isSigned` does not matter.
///
/// Decimal: a fully known value is written as a number, with a `-` when
/// `isSigned` is set and its top bit is 1. A value with unknown bits is one
/// character: `x` when every bit is X, `z` when every bit is Z, else `X`
/// when some bit is X, else `Z`. Without `minimumWidth` the text is
/// right-aligned with spaces in a field as wide as the widest value of the
/// type needs: the digits of 2^width - 1 when unsigned, and a `-` and the
/// digits of 2^(width - 1) when signed (three characters for 8 bits, four for
/// signed 8 bits). Icarus Verilog gives a signed 1-bit value a field of one
/// character, too narrow for its `-1`; here it has two.
///
/// A zero-width value shows as a 1-bit known 0 of the same signedness.
void printDisplayForm(llvm::raw_ostream &os, const FVInt &value, bool isSigned,
                      DisplayRadix radix, bool minimumWidth);

} // namespace korvi

#endif // KORVI_SUPPORT_FVINTDISPLAY_H
