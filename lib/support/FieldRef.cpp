//===- FieldRef.cpp - A reference to a field inside a value ---------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FieldRef.h"

#include "mlir/IR/Block.h"
#include "mlir/IR/Operation.h"

using namespace korvi;

mlir::Operation *FieldRef::getDefiningOp() const {
  if (auto arg = llvm::dyn_cast<mlir::BlockArgument>(value))
    return arg.getOwner()->getParentOp();
  return value.getDefiningOp();
}
