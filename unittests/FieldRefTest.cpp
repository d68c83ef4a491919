//===- FieldRefTest.cpp - FieldRef tests ----------------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FieldRef.h"

#include "IRTestSupport.h"
#include "TestDialect.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"

#include "gtest/gtest.h"

using namespace mlir;

namespace {

using FieldRefTest = korvi::test::TestDialectFixture;

// Checks which operation a FieldRef reports as its defining op: the producer for an op result, the
// op that owns the block for a block argument, and null when no op owns that block. It also checks
// that the field ID takes part in equality.
TEST_F(FieldRefTest, DefiningOpOfResultAndBlockArgument) {
  OpBuilder builder(&context);
  Location loc = builder.getUnknownLoc();
  OwningOpRef<ModuleOp> module = ModuleOp::create(loc);

  BlockArgument argument =
      module->getBody()->addArgument(builder.getI8Type(), loc);
  EXPECT_EQ(korvi::FieldRef(argument, 3).getDefiningOp(),
            module->getOperation());

  // Building inside the module body hands the new op to the module, so the OwningOpRef destroys it
  // with the rest.
  builder.setInsertionPointToEnd(module->getBody());
  auto source =
      korvi::test::SourceOp::create(builder, loc, builder.getI1Type());
  korvi::FieldRef ref(source, 0);
  EXPECT_EQ(ref.getDefiningOp(), source.getOperation());
  EXPECT_EQ(ref.getFieldID(), 0u);
  EXPECT_EQ(ref, korvi::FieldRef(source, 0));
  EXPECT_NE(ref, korvi::FieldRef(source, 1));

  // This block is never put into a region, so its argument has no parent op to report.
  Block detached;
  BlockArgument detachedArgument =
      detached.addArgument(builder.getI1Type(), loc);
  EXPECT_EQ(korvi::FieldRef(detachedArgument, 0).getDefiningOp(), nullptr);
}

} // namespace
