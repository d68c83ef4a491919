//===- TestLoweringOptionsPasses.cpp - Lowering options on a module -------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// A pass that reads the lowering options stored on the top-level module,
// reporting faulty items as errors, and stores their canonical form back.
//
//===----------------------------------------------------------------------===//

#include "TestPasses.h"

#include "korvi/support/LoweringOptions.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/Pass/Pass.h"

using namespace mlir;

namespace {
/// Rewrites the module's "korvi.loweringOptions" attribute in canonical form.
struct TestLoweringOptionsPass
    : public PassWrapper<TestLoweringOptionsPass, OperationPass<ModuleOp>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestLoweringOptionsPass)

  StringRef getArgument() const final { return "test-lowering-options"; }
  StringRef getDescription() const final {
    return "Read the module's lowering options and store them back in "
           "canonical form";
  }

  void runOnOperation() override {
    korvi::LoweringOptions options(getOperation());
    options.setAsAttribute(getOperation());
  }
};
} // namespace

void korvi::test::registerTestLoweringOptionsPasses() {
  PassRegistration<TestLoweringOptionsPass>();
}
