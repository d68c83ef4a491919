//===- ConstantExpression.h - SystemVerilog constant folding ----*- C++ -*-===//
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

#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include <optional>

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

/// Looks up a name that an expression uses, such as a parameter: returns its
/// value, with its width and signedness, or nothing for a name it does not
/// know. The value must have at least one bit and at most
/// `kMaxConstantExpressionWidth`.
using ConstantNameResolver =
    llvm::function_ref<std::optional<ConstantValue>(llvm::StringRef name)>;

/// Evaluates the constant SystemVerilog expression `text` (IEEE 1800-2017).
///
/// It reads:
/// - sized and unsized integer literals with the bases b, o, d and h, the
///   digits x, z and ?, the signedness mark 's and _ separators (5.7.1); an
///   unsized literal is 32 bits, or wider when its digits need more, and is
///   signed when it has no base;
/// - the fill literals '0, '1, 'x and 'z (5.7.1): every bit of their context
///   is that bit, and self-determined they are one unsigned bit;
/// - names, such as parameters, which `resolveName` turns into values (an
///   unknown name, or any name without `resolveName`, is an error); a name's
///   value is sized, and extends by its own signedness as any operand does;
/// - parentheses, concatenation `{a, b}` and replication `{n{a}}` (11.4.12),
///   where a replication of zero copies is allowed only inside a
///   concatenation that has other bits (11.4.12.1), and unsized literals,
///   fill literals included, are not allowed at all;
/// - the unary, binary and conditional operators with their precedence and
///   associativity (11.3.2);
/// - the system functions `$signed` and `$unsigned` (11.7); `$bits` of an
///   expression (20.6.2), which is not evaluated; `$clog2` (20.8.1), which
///   reads its argument as unsigned, gives 0 for 0 and all X for an argument
///   with X or Z bits; `$countbits(e, control, ...)`, which counts the bits
///   of `e` that equal the lowest bit of any control, `$countones`, which
///   counts the 1 bits and ignores X and Z, `$onehot` and `$onehot0`, true
///   for exactly one and at most one 1 bit, and `$isunknown`, true when any
///   bit is X or Z (20.9). `$bits`, `$clog2`, `$countbits` and `$countones`
///   give a signed 32-bit integer, the others one unsigned bit; all
///   arguments are self-determined. A wrong number of arguments or an
///   unknown system function is an error.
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
llvm::Expected<ConstantValue>
evaluateConstantExpression(llvm::StringRef text,
                           ConstantNameResolver resolveName = nullptr);

/// The type that a parameter declares for its value (6.20.2), or a variable
/// that a value is assigned to: a width, a signedness, and whether the type
/// holds only 0 and 1 (`bit`, `int`, `byte`, `shortint`, `longint`).
struct ConstantType {
  unsigned width = 32;
  bool isSigned = false;
  bool isTwoState = false;
};

/// Evaluates `text` as `evaluateConstantExpression` does, as the value
/// assigned to a parameter of type `type` (6.20.2, 10.7): the expression is
/// evaluated at the wider of its own width and the type's, with its own
/// signedness, then cut to the type's width; a two-state type turns X and Z
/// bits into 0. The result has the type's width and signedness. `type.width`
/// must be positive.
llvm::Expected<ConstantValue>
evaluateConstantAssignment(llvm::StringRef text, const ConstantType &type,
                           ConstantNameResolver resolveName = nullptr);

} // namespace korvi

#endif // KORVI_SUPPORT_CONSTANTEXPRESSION_H
