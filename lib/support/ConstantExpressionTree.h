//===- ConstantExpressionTree.h - Constant expression trees ----*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The tree that the constant-expression parser builds and the evaluator
// folds: each node knows its self-determined width and signedness, and the
// evaluator sizes context-determined operands to their context.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_LIB_SUPPORT_CONSTANTEXPRESSIONTREE_H
#define KORVI_LIB_SUPPORT_CONSTANTEXPRESSIONTREE_H

#include "korvi/support/ConstantExpression.h"
#include "korvi/support/FVInt.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/SMLoc.h"

#include <cstdint>
#include <memory>

namespace korvi::detail {

/// The widest value an expression builds, in bits.
constexpr uint64_t kMaxWidth = kMaxConstantExpressionWidth;

/// The deepest nesting of the parser and of the expression tree: parsing,
/// evaluation and the tree's destruction recurse, so a deeper expression
/// is rejected rather than overflowing the stack.
constexpr unsigned kMaxDepth = kMaxConstantExpressionDepth;

/// What a node computes. The binary operators appear only inside chains.
enum class Op {
  Literal,
  /// A fill literal: every bit of its context is the bit in `value`.
  Fill,
  // Unary.
  Plus,
  Negate,
  Not,
  LogicalNot,
  ReduceAnd,
  ReduceNand,
  ReduceOr,
  ReduceNor,
  ReduceXor,
  ReduceXnor,
  // Binary, in chains.
  Add,
  Sub,
  Mul,
  Div,
  Rem,
  Pow,
  And,
  Or,
  Xor,
  Xnor,
  Shl,
  LShr,
  AShl,
  AShr,
  Lt,
  Le,
  Gt,
  Ge,
  Eq,
  Ne,
  CaseEq,
  CaseNe,
  WildcardEq,
  WildcardNe,
  LogicalAnd,
  LogicalOr,
  // A chain of binary operators of one precedence, evaluated from the left.
  Chain,
  // Others.
  Conditional,
  Concat,
  Replicate,
  // System functions.
  Signed,
  Unsigned,
  Clog2,
  Bits,
  CountOnes,
  CountBits,
  OneHot,
  OneHot0,
  IsUnknown,
};

/// A node of the expression tree with its self-determined width and
/// signedness.
struct Node {
  Op op;
  llvm::SMLoc loc;
  uint64_t width = 0;
  bool isSigned = false;
  /// A literal's value, at `width` bits, or a fill literal's bit.
  FVInt value;
  /// A replication's count.
  uint64_t count = 0;
  /// A chain's operators: `chainOps[i]` stands between operands i and i + 1.
  llvm::SmallVector<Op, 1> chainOps;
  /// A chain's precedence.
  unsigned precedence = 0;
  llvm::SmallVector<std::unique_ptr<Node>, 2> operands;
  /// The number of operators on the longest path from this node down to a
  /// literal.
  unsigned depth = 0;
  bool isUnsizedLiteral = false;
  /// Whether a literal extends by its top bit in every context: an unsized
  /// unsigned one whose leftmost digit is X or Z extends to the width of its
  /// expression with that digit.
  bool extendsByTopBit = false;
};

using NodePtr = std::unique_ptr<Node>;

/// How a chain of binary operators of one precedence sizes its operands.
enum class ChainKind {
  /// Every operand takes the width and signedness of the context.
  Arithmetic,
  /// The first operand takes the context's type, the others (shift amounts
  /// and exponents) are self-determined.
  LeftContext,
  /// Each comparison sizes its two operands among themselves; the result is
  /// one unsigned bit.
  Comparison,
  /// Every operand is self-determined; the result is one unsigned bit.
  Logical,
};

/// How a chain of the binary operators of `precedence` sizes its operands.
inline ChainKind getChainKind(unsigned precedence) {
  switch (precedence) {
  case 12: // **
  case 9:  // << >> <<< >>>
    return ChainKind::LeftContext;
  case 8: // < <= > >=
  case 7: // == != === !== ==? !=?
    return ChainKind::Comparison;
  case 3: // &&
  case 2: // ||
    return ChainKind::Logical;
  default:
    return ChainKind::Arithmetic;
  }
}

/// Evaluates `node` at the width and signedness of its context.
FVInt evaluate(const Node &node, uint64_t width, bool isSigned);

/// Evaluates a self-determined operand.
inline FVInt evaluateSelf(const Node &node) {
  return evaluate(node, node.width, node.isSigned);
}

} // namespace korvi::detail

#endif // KORVI_LIB_SUPPORT_CONSTANTEXPRESSIONTREE_H
