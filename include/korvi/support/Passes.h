//===- Passes.h - Passes of the KORVI support library -----------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_PASSES_H
#define KORVI_SUPPORT_PASSES_H

#include <memory>

namespace mlir {
class Pass;
} // namespace mlir

namespace korvi {

/// Creates MLIR's canonicalizer configured to traverse top-down and never
/// simplify regions; every other setting keeps its default.
std::unique_ptr<mlir::Pass> createSimpleCanonicalizerPass();

/// Registers the library's passes (korvi/support/Passes.td) with MLIR's pass
/// registry, so that an mlir-opt style driver offers them, such as
/// "-korvi-simple-canonicalize" for the canonicalizer of
/// createSimpleCanonicalizerPass(). Registering twice is harmless.
void registerPasses();

} // namespace korvi

#endif // KORVI_SUPPORT_PASSES_H
