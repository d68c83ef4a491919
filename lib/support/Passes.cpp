//===- Passes.cpp - Passes of the KORVI support library -------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Passes.h"

#include "mlir/Pass/Pass.h"
#include "mlir/Pass/PassManager.h"
#include "mlir/Pass/PassRegistry.h"
#include "mlir/Transforms/GreedyPatternRewriteDriver.h"
#include "mlir/Transforms/Passes.h"

namespace korvi {
#define GEN_PASS_DEF_SIMPLECANONICALIZER
#include "korvi/support/Passes.h.inc"
} // namespace korvi

std::unique_ptr<mlir::Pass> korvi::createSimpleCanonicalizerPass() {
  mlir::GreedyRewriteConfig config;
  config.setUseTopDownTraversal(true);
  config.setRegionSimplificationLevel(
      mlir::GreedySimplifyRegionLevel::Disabled);
  return mlir::createCanonicalizerPass(config);
}

namespace {
/// The registered form of createSimpleCanonicalizerPass(). That pass is MLIR's
/// canonicalizer and carries its argument, "canonicalize"; this one runs it as
/// a nested pipeline under an argument of its own.
struct SimpleCanonicalizerPass
    : korvi::impl::SimpleCanonicalizerBase<SimpleCanonicalizerPass> {
  SimpleCanonicalizerPass() {
    canonicalizer.addPass(korvi::createSimpleCanonicalizerPass());
  }

  void runOnOperation() override {
    if (mlir::failed(runPipeline(canonicalizer, getOperation())))
      signalPassFailure();
  }

  /// An op-agnostic pipeline holding the configured canonicalizer.
  mlir::OpPassManager canonicalizer;
};
} // namespace

namespace korvi {
#define GEN_PASS_REGISTRATION
#include "korvi/support/Passes.h.inc"
} // namespace korvi

void korvi::registerPasses() { registerKORVISupportPasses(); }
