//===- Passes.td - Passes of the KORVI support library -----*- tablegen -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The passes that korvi::registerPasses() (korvi/support/Passes.h) registers
// with MLIR's pass registry.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_PASSES_TD
#define KORVI_SUPPORT_PASSES_TD

include "mlir/Pass/PassBase.td"

def SimpleCanonicalizer : Pass<"korvi-simple-canonicalize"> {
  let summary = "Canonicalize top-down without simplifying regions";
  let description = [{
    Runs the canonicalizer of korvi::createSimpleCanonicalizerPass(): MLIR's
    canonicalizer with a top-down traversal and region simplification
    disabled, every other setting at its default.
  }];
  let constructor = "std::make_unique<SimpleCanonicalizerPass>()";
}

#endif // KORVI_SUPPORT_PASSES_TD
