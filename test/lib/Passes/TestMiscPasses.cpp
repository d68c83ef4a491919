//===- TestMiscPasses.cpp - Symbol cache and procedural region passes -----===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Passes that report, as remarks, what the symbol cache collects and which
// operations sit in procedural regions.
//
//===----------------------------------------------------------------------===//

#include "TestPasses.h"

#include "korvi/support/ProceduralRegion.h"
#include "korvi/support/SymbolCache.h"

#include "mlir/Pass/Pass.h"
#include "llvm/ADT/DenseMap.h"

using namespace mlir;

namespace {
/// A symbol cache that remembers the order in which definitions arrived; a
/// repeated name keeps its first definition.
class OrderedSymbolCache : public korvi::SymbolCacheBase {
public:
  void addDefinition(StringAttr symbol, Operation *op) override {
    if (definitions.try_emplace(symbol, op).second)
      order.push_back(symbol);
  }
  Operation *getDefinition(StringAttr symbol) const override {
    return definitions.lookup(symbol);
  }
  size_t getNumDefinitions() const override { return order.size(); }
  void clear() override {
    definitions.clear();
    order.clear();
  }

  ArrayRef<StringAttr> getOrder() const { return order; }

private:
  llvm::DenseMap<StringAttr, Operation *> definitions;
  SmallVector<StringAttr> order;
};

/// Fills a symbol cache from every operation marked "test.symbol_cache" and
/// reports the symbols it holds, in order, with their defining operations.
struct TestSymbolCachePass
    : public PassWrapper<TestSymbolCachePass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestSymbolCachePass)

  StringRef getArgument() const final { return "test-symbol-cache"; }
  StringRef getDescription() const final {
    return "Report the symbols a symbol cache collects";
  }

  void runOnOperation() override {
    getOperation()->walk([](Operation *op) {
      if (!op->hasAttr("test.symbol_cache"))
        return;
      OrderedSymbolCache cache;
      cache.addDefinitions(op);
      InFlightDiagnostic remark = op->emitRemark("symbols:");
      for (StringAttr symbol : cache.getOrder())
        remark << " " << symbol.getValue() << "="
               << cache.getDefinition(symbol)->getName();
    });
  }
};

/// Reports for every operation marked "test.query" whether it is in a
/// procedural region.
struct TestProceduralQueryPass
    : public PassWrapper<TestProceduralQueryPass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestProceduralQueryPass)

  StringRef getArgument() const final { return "test-procedural-query"; }
  StringRef getDescription() const final {
    return "Report which operations are in procedural regions";
  }

  void runOnOperation() override {
    getOperation()->walk([](Operation *op) {
      if (op->hasAttr("test.query"))
        op->emitRemark(korvi::isInProceduralRegion(op)
                           ? "in procedural region"
                           : "not in procedural region");
    });
  }
};
} // namespace

void korvi::test::registerTestMiscPasses() {
  PassRegistration<TestSymbolCachePass>();
  PassRegistration<TestProceduralQueryPass>();
}
