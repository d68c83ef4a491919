//===- ProceduralRegion.cpp - Procedural region traits --------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/ProceduralRegion.h"

using namespace korvi;

namespace {
/// The side of the procedural boundary an operation sits on, as decided by its
/// nearest ancestor carrying either trait.
enum class Side { None, Procedural, NonProcedural };

/// Walks the ancestors of `op` and returns the side decided by the first one
/// carrying either trait. `preferProcedural` decides which trait is tested
/// first, and thereby the side of an ancestor carrying both.
Side getDecisiveSide(mlir::Operation *op, bool preferProcedural) {
  for (mlir::Operation *parent = op->getParentOp(); parent;
       parent = parent->getParentOp()) {
    bool procedural = parent->hasTrait<ProceduralRegion>();
    bool nonProcedural = parent->hasTrait<NonProceduralRegion>();
    if (procedural && (preferProcedural || !nonProcedural))
      return Side::Procedural;
    if (nonProcedural)
      return Side::NonProcedural;
  }
  return Side::None;
}
} // namespace

mlir::LogicalResult korvi::verifyNotInProceduralRegion(mlir::Operation *op) {
  if (getDecisiveSide(op, /*preferProcedural=*/false) != Side::Procedural)
    return mlir::success();
  return op->emitOpError("must not be in a procedural region");
}

mlir::LogicalResult korvi::verifyNotInNonProceduralRegion(mlir::Operation *op) {
  if (getDecisiveSide(op, /*preferProcedural=*/true) != Side::NonProcedural)
    return mlir::success();
  return op->emitOpError("must not be in a non-procedural region");
}

bool korvi::isInProceduralRegion(mlir::Operation *op) {
  return getDecisiveSide(op, /*preferProcedural=*/false) == Side::Procedural;
}
