//===- TestNamingPasses.cpp - Backedge and naming passes ------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Passes that build backedges as an operation's attributes describe, report
// which name survives between two operations, and replace operations while
// carrying their name hints.
//
//===----------------------------------------------------------------------===//

#include "TestDialect.h"
#include "TestPasses.h"

#include "korvi/support/BackedgeBuilder.h"
#include "korvi/support/Naming.h"

#include "mlir/IR/PatternMatch.h"
#include "mlir/Pass/Pass.h"

using namespace mlir;
using namespace korvi::test;

namespace {
/// For every operation with a "test.backedges" array of types, builds one
/// backedge per type at the end of the operation's first region, gives
/// backedge i as many `test.sink` uses as entry i of "test.uses" says (each
/// marked "test.use" with its number), sets the backedges whose indices
/// "test.set" lists to new `test.source` values placed at the start of the
/// region, and clears the builder, which reports the backedges still in use.
struct TestBackedgesPass
    : public PassWrapper<TestBackedgesPass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestBackedgesPass)

  StringRef getArgument() const final { return "test-backedges"; }
  StringRef getDescription() const final {
    return "Build, set and clear backedges as attributes describe";
  }

  void runOnOperation() override {
    getOperation()->walk([](Operation *op) {
      auto types = op->getAttrOfType<ArrayAttr>("test.backedges");
      if (!types || op->getNumRegions() == 0)
        return;
      ArrayRef<int64_t> uses, set;
      if (auto attr = op->getAttrOfType<DenseI64ArrayAttr>("test.uses"))
        uses = attr.asArrayRef();
      if (auto attr = op->getAttrOfType<DenseI64ArrayAttr>("test.set"))
        set = attr.asArrayRef();
      Region &region = op->getRegion(0);
      if (region.empty())
        region.emplaceBlock();
      OpBuilder builder = OpBuilder::atBlockEnd(&region.front());

      korvi::BackedgeBuilder backedges(builder, op->getLoc());
      SmallVector<korvi::Backedge> edges;
      for (auto [index, type] : llvm::enumerate(types)) {
        auto typeAttr = dyn_cast<TypeAttr>(type);
        if (!typeAttr) {
          op->emitError("expected a type attribute in \"test.backedges\"");
          break;
        }
        edges.push_back(backedges.get(typeAttr.getValue()));
        for (int64_t use = 0; index < uses.size() && use < uses[index]; ++use)
          SinkOp::create(builder, op->getLoc(), edges.back())
              ->setAttr("test.use", builder.getI32IntegerAttr(use));
      }
      // The real values are created last but placed first, so that they
      // dominate the uses that move to them.
      OpBuilder atStart = OpBuilder::atBlockBegin(&region.front());
      for (int64_t index : set)
        if (index >= 0 && static_cast<size_t>(index) < edges.size())
          edges[index].setValue(SourceOp::create(
              atStart, op->getLoc(), Value(edges[index]).getType()));
      if (backedges.clearOrEmitError())
        op->emitRemark("all backedges cleared");
    });
  }
};

/// For every operation marked "test.choose", reports which of the names of
/// its two operands' defining operations survives.
struct TestChooseNamePass
    : public PassWrapper<TestChooseNamePass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestChooseNamePass)

  StringRef getArgument() const final { return "test-choose-name"; }
  StringRef getDescription() const final {
    return "Report which of two operations' names survives";
  }

  void runOnOperation() override {
    getOperation()->walk([](Operation *op) {
      if (!op->hasAttr("test.choose"))
        return;
      Operation *first = nullptr, *second = nullptr;
      if (op->getNumOperands() == 2) {
        first = op->getOperand(0).getDefiningOp();
        second = op->getOperand(1).getDefiningOp();
      }
      if (!first || !second) {
        op->emitError("expected two operands defined by operations");
        return;
      }
      if (StringAttr name = korvi::chooseName(first, second))
        op->emitRemark("chose ") << name;
      else
        op->emitRemark("chose no name");
    });
  }
};

/// Replaces every `test.copy` marked "test.replace" by its operand, carrying
/// its name hint over.
struct TestCopyNamehintPass
    : public PassWrapper<TestCopyNamehintPass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestCopyNamehintPass)

  StringRef getArgument() const final { return "test-copy-namehint"; }
  StringRef getDescription() const final {
    return "Replace marked copies by their operands, keeping name hints";
  }

  void runOnOperation() override {
    SmallVector<CopyOp> copies;
    getOperation()->walk([&](CopyOp copy) {
      if (copy->hasAttr("test.replace"))
        copies.push_back(copy);
    });
    PatternRewriter rewriter(&getContext());
    for (CopyOp copy : copies)
      korvi::replaceOpAndCopyNamehint(rewriter, copy, copy.getInput());
  }
};
} // namespace

void korvi::test::registerTestNamingPasses() {
  PassRegistration<TestBackedgesPass>();
  PassRegistration<TestChooseNamePass>();
  PassRegistration<TestCopyNamehintPass>();
}
