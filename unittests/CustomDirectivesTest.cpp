//===- CustomDirectivesTest.cpp - Custom assembly directive tests ---------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The printers walk their two lists only as far as the shorter one reaches.
// Verified IR never has lists of different lengths, so these cases are built
// directly and printed without verification.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/CustomDirectives.h"

#include "IRTestSupport.h"
#include "TestDialect.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"

#include "gtest/gtest.h"

using namespace mlir;

namespace {

class CustomDirectivesTest : public korvi::test::TestDialectFixture {
protected:
  CustomDirectivesTest() : builder(&context) {
    module = ModuleOp::create(builder.getUnknownLoc());
    builder.setInsertionPointToEnd(module->getBody());
    a = source(builder.getI1Type());
    b = source(builder.getI1Type());
  }

  Value source(Type type) {
    return korvi::test::SourceOp::create(builder, builder.getUnknownLoc(),
                                         type);
  }

  std::string print(Operation *op) {
    std::string text;
    llvm::raw_string_ostream os(text);
    op->print(os, OpPrintingFlags().assumeVerified());
    return text;
  }

  OpBuilder builder;
  OwningOpRef<ModuleOp> module;
  Value a, b;
};

TEST_F(CustomDirectivesTest, InvertibleOperandsStopAtTheShorterList) {
  auto op = korvi::test::InvertibleAndOp::create(
      builder, builder.getUnknownLoc(), builder.getI1Type(), ValueRange{a, b},
      builder.getDenseBoolArrayAttr({true}));
  EXPECT_EQ(print(op), "%2 = test.and_inv not %0 : i1");
}

TEST_F(CustomDirectivesTest, InitializerListStopsAtTheShorterList) {
  Value x = source(builder.getI32Type());
  auto op = korvi::test::InitializedRegionOp::create(
      builder, builder.getUnknownLoc(), ValueRange{x, a},
      builder.getStrArrayAttr({"p"}));
  Block *body = builder.createBlock(&op.getBody());
  body->addArgument(builder.getI32Type(), builder.getUnknownLoc());
  EXPECT_EQ(print(op), "test.initialized_region (%p : i32 = %2) {\n}");
}

} // namespace
