//===- ConstantExpressionEvaluator.cpp - Fold constant expressions --------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Folds a parsed constant expression: context-determined operands take the
// width and signedness of their context, self-determined ones their own.
//
//===----------------------------------------------------------------------===//

#include "ConstantExpressionTree.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/Support/ErrorHandling.h"

using namespace korvi;
using namespace korvi::detail;
using llvm::APInt;

namespace {

/// `value` brought to `width` by the signedness of its context.
FVInt extend(FVInt value, uint64_t width, bool isSigned) {
  if (value.getBitWidth() == width)
    return value;
  return isSigned ? value.sext(width) : value.zext(width);
}

/// Applies the comparison `op` to operands brought to a common width.
FVInt compare(Op op, const FVInt &a, const FVInt &b, bool isSigned) {
  switch (op) {
  case Op::Lt:
    return isSigned ? a.slt(b) : a.ult(b);
  case Op::Le:
    return isSigned ? a.sle(b) : a.ule(b);
  case Op::Gt:
    return isSigned ? a.sgt(b) : a.ugt(b);
  case Op::Ge:
    return isSigned ? a.sge(b) : a.uge(b);
  case Op::Eq:
    return a.logicalEq(b);
  case Op::Ne:
    return a.logicalNe(b);
  case Op::CaseEq:
    return a.caseEq(b);
  case Op::CaseNe:
    return a.caseNe(b);
  case Op::WildcardEq:
    return a.wildcardEq(b);
  default:
    return a.wildcardNe(b);
  }
}

/// Applies the operator `op`, whose operands both take the context's width
/// and signedness.
FVInt applyArithmetic(Op op, const FVInt &a, const FVInt &b, bool isSigned) {
  switch (op) {
  case Op::Add:
    return a + b;
  case Op::Sub:
    return a - b;
  case Op::Mul:
    return a * b;
  case Op::Div:
    return isSigned ? a.sdiv(b) : a.udiv(b);
  case Op::Rem:
    return isSigned ? a.srem(b) : a.urem(b);
  case Op::And:
    return a & b;
  case Op::Or:
    return a | b;
  case Op::Xor:
    return a ^ b;
  default:
    return a.xnor(b);
  }
}

/// Applies a shift or a power to `a`, in the context's type, by the
/// self-determined `amount`.
FVInt applyLeftContext(Op op, const FVInt &a, const FVInt &amount,
                       bool isSigned, bool amountIsSigned) {
  switch (op) {
  case Op::Pow:
    return a.pow(amount, isSigned, amountIsSigned);
  case Op::Shl:
  case Op::AShl:
    return a.shl(amount);
  case Op::LShr:
    return a.lshr(amount);
  default:
    return isSigned ? a.ashr(amount) : a.lshr(amount);
  }
}

/// Evaluates a chain from the left, in a loop, so that a long chain costs no
/// stack.
FVInt evaluateChain(const Node &node, uint64_t width, bool isSigned) {
  llvm::ArrayRef<NodePtr> operands = node.operands;
  llvm::ArrayRef<Op> ops = node.chainOps;
  switch (getChainKind(node.precedence)) {
  case ChainKind::Arithmetic: {
    FVInt result = evaluate(*operands[0], width, isSigned);
    for (size_t i = 1; i < operands.size(); ++i)
      result =
          applyArithmetic(ops[i - 1], result,
                          evaluate(*operands[i], width, isSigned), isSigned);
    return result;
  }
  case ChainKind::LeftContext: {
    FVInt result = evaluate(*operands[0], width, isSigned);
    for (size_t i = 1; i < operands.size(); ++i)
      result = applyLeftContext(ops[i - 1], result, evaluateSelf(*operands[i]),
                                isSigned, operands[i]->isSigned);
    return result;
  }
  case ChainKind::Comparison: {
    // The first comparison sizes its operands among themselves; each later
    // one compares the one-bit unsigned result so far with the next operand.
    const Node &lhs = *operands[0], &rhs = *operands[1];
    uint64_t operandWidth = std::max(lhs.width, rhs.width);
    bool operandsSigned = lhs.isSigned && rhs.isSigned;
    FVInt result =
        compare(ops[0], evaluate(lhs, operandWidth, operandsSigned),
                evaluate(rhs, operandWidth, operandsSigned), operandsSigned);
    for (size_t i = 2; i < operands.size(); ++i) {
      operandWidth = std::max<uint64_t>(1, operands[i]->width);
      result = compare(ops[i - 1], extend(result, operandWidth, false),
                       evaluate(*operands[i], operandWidth, false), false);
    }
    return extend(result, width, isSigned);
  }
  case ChainKind::Logical: {
    FVInt result = evaluateSelf(*operands[0]);
    for (size_t i = 1; i < operands.size(); ++i)
      result = ops[i - 1] == Op::LogicalAnd
                   ? result.logicalAnd(evaluateSelf(*operands[i]))
                   : result.logicalOr(evaluateSelf(*operands[i]));
    return extend(result, width, isSigned);
  }
  }
  llvm_unreachable("unknown chain kind");
}

/// The number of bits of `value` that are `bit`.
unsigned countBits(const FVInt &value, FVInt::Bit bit) {
  switch (bit) {
  case FVInt::Bit::Zero:
    return value.countZeros();
  case FVInt::Bit::One:
    return value.countOnes();
  case FVInt::Bit::X:
    return value.countXs();
  case FVInt::Bit::Z:
    return value.countZs();
  }
  llvm_unreachable("unknown bit");
}

/// A known `integer` or `int` result.
FVInt getInteger(uint64_t value) { return FVInt(APInt(32, value)); }

/// A known one-bit result.
FVInt getBoolean(bool value) { return FVInt(APInt(1, value)); }

/// `$clog2`: the base-2 logarithm of the unsigned argument, rounded up, and 0
/// for 0; all X when the argument has unknown bits.
FVInt clog2(const FVInt &value) {
  if (value.hasUnknown())
    return FVInt::getAllX(32);
  const APInt &bits = value.getValue();
  return getInteger(bits.isZero() ? 0 : bits.ceilLogBase2());
}

/// `$countbits`: the number of bits of the first operand that equal the
/// lowest bit of any of the others.
FVInt countBitsOf(const Node &node) {
  FVInt value = evaluateSelf(*node.operands[0]);
  bool counted[4] = {false, false, false, false};
  for (const NodePtr &control : llvm::drop_begin(node.operands))
    counted[static_cast<unsigned>(evaluateSelf(*control).getBit(0))] = true;
  uint64_t count = 0;
  for (FVInt::Bit bit :
       {FVInt::Bit::Zero, FVInt::Bit::One, FVInt::Bit::X, FVInt::Bit::Z})
    if (counted[static_cast<unsigned>(bit)])
      count += countBits(value, bit);
  return getInteger(count);
}

/// Evaluates the nodes whose value does not depend on their context: those
/// whose operands are all self-determined.
FVInt evaluateSelfDetermined(const Node &node) {
  if (node.op == Op::CountBits)
    return countBitsOf(node);
  FVInt operand = evaluateSelf(*node.operands[0]);
  switch (node.op) {
  case Op::Clog2:
    return clog2(operand);
  case Op::CountOnes:
    return getInteger(operand.countOnes());
  case Op::OneHot:
    return getBoolean(operand.countOnes() == 1);
  case Op::OneHot0:
    return getBoolean(operand.countOnes() <= 1);
  case Op::IsUnknown:
    return getBoolean(!operand.isAllKnown());
  case Op::LogicalNot:
    return operand.logicalNot();
  case Op::ReduceAnd:
    return operand.reduceAnd();
  case Op::ReduceNand:
    return operand.reduceNand();
  case Op::ReduceOr:
    return operand.reduceOr();
  case Op::ReduceNor:
    return operand.reduceNor();
  case Op::ReduceXor:
    return operand.reduceXor();
  case Op::ReduceXnor:
    return operand.reduceXnor();
  case Op::Replicate:
    return operand.replicate(node.count);
  default: // Op::Signed, Op::Unsigned
    return operand;
  }
}

FVInt evaluateConcat(const Node &node) {
  FVInt result(APInt::getZero(0));
  for (const NodePtr &part : node.operands)
    if (part->width != 0)
      result = result.getBitWidth() == 0 ? evaluateSelf(*part)
                                         : result.concat(evaluateSelf(*part));
  return result;
}

} // namespace

FVInt korvi::detail::evaluate(const Node &node, uint64_t width, bool isSigned) {
  auto operand = [&](unsigned i) {
    return evaluate(*node.operands[i], width, isSigned);
  };
  switch (node.op) {
  case Op::Literal:
    return extend(node.value, width, isSigned || node.extendsByTopBit);
  case Op::Fill:
    return node.value.sext(width);
  case Op::Plus:
    return operand(0);
  case Op::Negate:
    return -operand(0);
  case Op::Not:
    return ~operand(0);
  case Op::Chain:
    return evaluateChain(node, width, isSigned);
  case Op::Conditional:
    return FVInt::select(evaluateSelf(*node.operands[0]), operand(1),
                         operand(2));
  case Op::Concat:
    return extend(evaluateConcat(node), width, isSigned);
  default:
    return extend(evaluateSelfDetermined(node), width, isSigned);
  }
}
