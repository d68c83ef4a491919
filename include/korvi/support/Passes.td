//===- Passes.td - Passes of the KORVI support library -----*- tablegen -*-===//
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
