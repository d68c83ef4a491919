//===- Naming.cpp - Name choice and name hints ---===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Naming.h"

#include "mlir/IR/Operation.h"
#include "mlir/IR/PatternMatch.h"
#include "llvm/ADT/STLExtras.h"

using namespace mlir;
using namespace korvi;

namespace {
constexpr llvm::StringLiteral kNameAttr = "name";
constexpr llvm::StringLiteral kNamehintAttr = "sv.namehint";

/// Whether `name` has one of the prefixes of generated temporaries.
bool hasTemporaryPrefix(StringRef name) {
  return name.starts_with("_T") || name.starts_with("_WIRE");
}

/// Whether `name` is to be preferred to `other`; the first rule that tells
/// the two apart decides.
bool isNameBetter(StringRef name, StringRef other) {
  if (name.empty())
    return false;
  if (other.empty())
    return true;
  if (hasTemporaryPrefix(name))
    return false;
  if (hasTemporaryPrefix(other))
    return true;
  if (name.starts_with("_"))
    return false;
  if (other.starts_with("_"))
    return true;
  size_t nameUnderscores = llvm::count(name, '_');
  size_t otherUnderscores = llvm::count(other, '_');
  if (nameUnderscores != otherUnderscores)
    return nameUnderscores < otherUnderscores;
  return name.size() <= other.size();
}

/// The non-empty "name" of `op`, else its "sv.namehint", else null.
StringAttr getNameOrHint(Operation *op) {
  if (auto name = op->getAttrOfType<StringAttr>(kNameAttr);
      name && !name.getValue().empty())
    return name;
  return op->getAttrOfType<StringAttr>(kNamehintAttr);
}
} // namespace

bool korvi::isUselessName(StringRef name) {
  return name.empty() || hasTemporaryPrefix(name);
}

StringRef korvi::chooseName(StringRef name, StringRef other) {
  return isNameBetter(name, other) ? name : other;
}

StringAttr korvi::chooseName(StringAttr name, StringAttr other) {
  if (!name)
    return other;
  if (!other)
    return name;
  return isNameBetter(name.getValue(), other.getValue()) ? name : other;
}

StringAttr korvi::chooseName(Operation *name, Operation *other) {
  return chooseName(getNameOrHint(name), getNameOrHint(other));
}

void korvi::replaceOpAndCopyNamehint(PatternRewriter &rewriter, Operation *op,
                                     Value newValue) {
  if (Operation *newOp = newValue.getDefiningOp()) {
    auto hint = op->getAttrOfType<StringAttr>(kNamehintAttr);
    if (hint && !newOp->hasAttr(kNamehintAttr))
      rewriter.modifyOpInPlace(newOp,
                               [&] { newOp->setAttr(kNamehintAttr, hint); });
  }
  rewriter.replaceOp(op, newValue);
}
