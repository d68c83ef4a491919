//===- ProceduralRegion.h - Procedural region traits ------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Operations whose regions hold procedural code carry `ProceduralRegion`;
// those whose regions hold non-procedural code carry `NonProceduralRegion`.
// Operations legal on one side only call the verifiers below.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_PROCEDURALREGION_H
#define KORVI_SUPPORT_PROCEDURALREGION_H

#include "mlir/IR/OpDefinition.h"

namespace korvi {

/// Marks an operation whose regions hold procedural code.
template <typename ConcreteType>
class ProceduralRegion
    : public mlir::OpTrait::TraitBase<ConcreteType, ProceduralRegion> {};

/// Marks an operation whose regions hold non-procedural code.
template <typename ConcreteType>
class NonProceduralRegion
    : public mlir::OpTrait::TraitBase<ConcreteType, NonProceduralRegion> {};

/// Fails with the error "must not be in a procedural region" on `op` when the
/// nearest ancestor of `op` carrying either trait is procedural. An ancestor
/// carrying both traits counts as non-procedural here.
mlir::LogicalResult verifyNotInProceduralRegion(mlir::Operation *op);

/// Fails with the error "must not be in a non-procedural region" on `op` when
/// the nearest ancestor of `op` carrying either trait is non-procedural. An
/// ancestor carrying both traits counts as procedural here.
mlir::LogicalResult verifyNotInNonProceduralRegion(mlir::Operation *op);

/// Returns true if the nearest ancestor of `op` carrying either trait carries
/// `ProceduralRegion` and not `NonProceduralRegion`; false otherwise, also when
/// there is no such ancestor.
bool isInProceduralRegion(mlir::Operation *op);

} // namespace korvi

#endif // KORVI_SUPPORT_PROCEDURALREGION_H
