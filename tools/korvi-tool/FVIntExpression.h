//===- FVIntExpression.h - Constant SystemVerilog expressions ---*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Evaluates constant SystemVerilog expressions over four-valued literals with
// the language's rules for expression widths and signedness.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOL_FVINTEXPRESSION_H
#define KORVI_TOOL_FVINTEXPRESSION_H

#include "korvi/support/FVInt.h"

#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/SMLoc.h"

#include <optional>

namespace korvi::tool {

/// The value of an expression: its bits, at the width of the expression, and
/// whether its type is signed.
struct ExpressionValue {
  FVInt value;
  bool isSigned;
};

/// Reports an error at a location inside the expression text.
using ExpressionErrorFn =
    llvm::function_ref<void(llvm::SMLoc loc, const llvm::Twine &message)>;

/// Evaluates the constant expression `text`: sized and unsized literals with
/// the bases b, o, d and h (digits x, z and ?, signedness 's, separators _),
/// parentheses, concatenation and replication, `$signed` and `$unsigned`,
/// and the unary, binary and conditional operators of SystemVerilog with
/// their precedence and associativity. Widths and signedness follow the
/// language: operands are context-determined except shift amounts, power
/// exponents, comparison operands (sized among themselves), the operands of
/// logical, reduction and concatenation operators, conditions and function
/// arguments, and an unsized literal is 32 bits (more when its digits need
/// more) and signed when it has no base. Expressions nested more than 256
/// levels deep are rejected. Reports the first error through `emitError` and
/// returns no value.
std::optional<ExpressionValue> evaluateExpression(llvm::StringRef text,
                                                  ExpressionErrorFn emitError);

} // namespace korvi::tool

#endif // KORVI_TOOL_FVINTEXPRESSION_H
