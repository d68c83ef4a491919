//===- PassesTest.cpp - Simple canonicalizer tests ------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Passes.h"

#include "mlir/Pass/Pass.h"
#include "llvm/Support/raw_ostream.h"

#include "gtest/gtest.h"

namespace {

// Builds the canonicalizer pass and checks its settings through the textual pipeline it prints,
// which exposes the options without needing access to the pass's own fields.
TEST(PassesTest, SimpleCanonicalizerConfiguration) {
  std::unique_ptr<mlir::Pass> pass = korvi::createSimpleCanonicalizerPass();
  ASSERT_TRUE(pass);
  std::string pipeline;
  llvm::raw_string_ostream os(pipeline);
  pass->printAsTextualPipeline(os);
  EXPECT_EQ(pass->getArgument(), "canonicalize");
  // Top-down traversal, no region simplification; the rest at the defaults.
  EXPECT_NE(pipeline.find("top-down=true"), std::string::npos) << pipeline;
  EXPECT_NE(pipeline.find("region-simplify=disabled"), std::string::npos)
      << pipeline;
  // These options are pinned although they are left alone, so a change in the library's defaults
  // fails here instead of silently altering the pass.
  EXPECT_NE(pipeline.find("max-iterations=10"), std::string::npos) << pipeline;
  EXPECT_NE(pipeline.find("max-num-rewrites=-1"), std::string::npos)
      << pipeline;
  EXPECT_NE(pipeline.find("test-convergence=false"), std::string::npos)
      << pipeline;
}

} // namespace
