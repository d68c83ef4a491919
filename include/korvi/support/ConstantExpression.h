//===- ConstantExpression.h - SystemVerilog constant expressions -*- C++
//-*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Folds a constant SystemVerilog expression, as a parameter, a localparam or
// a case label writes one, to a four-valued integer with the width and
// signedness that IEEE 1800-2017 gives the expression.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_CONSTANTEXPRESSION_H
#define KORVI_SUPPORT_CONSTANTEXPRESSION_H

#include "korvi/support/FVInt.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

namespace korvi {

/// The value of a constant expression: its bits, at the width of the
/// expression, and whether its type is signed.
struct ConstantValue {
  FVInt value;
  bool isSigned = false;
};

/// The widest value a constant expression may build, in bits: a literal,
/// concatenation or replication past it is an error.
constexpr unsigned kMaxConstantExpressionWidth = 1u << 24;

/// The deepest nesting a constant expression may have: parentheses, braces,
/// function calls, unary and conditional operators and the precedence levels
/// of a chain of binary operators each count one level. A chain of binary
/// operators of one precedence counts once however long it is.
constexpr unsigned kMaxConstantExpressionDepth = 256;

/// Evaluates the constant SystemVerilog expression `text` (IEEE 1800-2017).
///
/// It reads:
/// - sized and unsized integer literals with the bases b, o, d and h, the
///   digits x, z and ?, the signedness mark 's and _ separators (5.7.1); an
///   unsized literal is 32 bits, or wider when its digits need more, and is
///   signed when it has no base;
/// - parentheses, concatenation `{a, b}` and replication `{n{a}}` (11.4.12),
///   where a replication of zero copies is allowed only inside a
///   concatenation that has other bits (11.4.12.1) and an unsized literal is
///   not allowed at all;
/// - `$signed` and `$unsigned` (11.7);
/// - the unary, binary and conditional operators with their precedence and
///   associativity (11.3.2).
///
/// Widths and signedness follow 11.6 and 11.8: operands are
/// context-determined except shift amounts, power exponents, comparison
/// operands (sized among themselves), the operands of logical, reduction and
/// concatenation operators, conditions and function arguments. X and Z
/// propagate as `FVInt`'s operations define.
///
/// Long chains of binary operators are folded in a loop, in time linear in
/// their length; deeper nesting than `kMaxConstantExpressionDepth` is an
/// error rather than a stack overflow. Fails with a `TextParseError` at the
/// byte offset of the first fault in `text`; nothing is evaluated past it.
llvm::Expected<ConstantValue> evaluateConstantExpression(llvm::StringRef text);

} // namespace korvi

#endif // KORVI_SUPPORT_CONSTANTEXPRESSION_H
