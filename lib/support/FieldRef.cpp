//===- FieldRef.cpp - A reference to a field inside a value ---------------===//

#include "korvi/support/FieldRef.h"

#include "mlir/IR/Block.h"
#include "mlir/IR/Operation.h"

using namespace korvi;

mlir::Operation *FieldRef::getDefiningOp() const {
  if (auto arg = llvm::dyn_cast<mlir::BlockArgument>(value))
    return arg.getOwner()->getParentOp();
  return value.getDefiningOp();
}
