//===- SymbolCacheTest.cpp - Symbol cache tests ---------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/SymbolCache.h"

#include "IRTestSupport.h"
#include "TestDialect.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"

#include "gtest/gtest.h"

using namespace mlir;

namespace {

/// Records every definition offered, in order, duplicates included.
struct RecordingCache : public korvi::SymbolCacheBase {
  void addDefinition(StringAttr symbol, Operation *op) override {
    offered.emplace_back(symbol.getValue(), op);
  }
  // Scans in offer order, so a name offered twice yields its first operation and an unknown name
  // yields null.
  Operation *getDefinition(StringAttr symbol) const override {
    for (auto &[name, op] : offered)
      if (name == symbol.getValue())
        return op;
    return nullptr;
  }
  size_t getNumDefinitions() const override { return offered.size(); }
  void clear() override { offered.clear(); }

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (auto &entry : offered)
      result.push_back(entry.first.str());
    return result;
  }

  // The names point at string storage owned by the MLIR context, so entries must not be read once
  // the context is gone.
  std::vector<std::pair<StringRef, Operation *>> offered;
};

class SymbolCacheTest : public korvi::test::TestDialectFixture {
protected:
  SymbolCacheTest() { context.allowUnregisteredDialects(); }
};

TEST_F(SymbolCacheTest, DirectChildrenInOrder) {
  auto module = parse(R"mlir(
    test.symbol @a
    "other.container"() ({
      test.symbol @nested
    }) : () -> ()
    module @inner {
      test.symbol @deeper
    }
    module {
    }
    test.symbol @b
  )mlir");
  RecordingCache cache;
  // Direct children alone count: @nested sits inside the container and @deeper inside @inner, so
  // neither is offered.
  cache.addDefinitions(*module);
  // The unnamed module implements the symbol interface without "sym_name".
  EXPECT_EQ(cache.names(), (std::vector<std::string>{"a", "inner", "b"}));
  EXPECT_EQ(cache.getDefinition(StringAttr::get(&context, "inner"))->getName(),
            OperationName("builtin.module", &context));
}

TEST_F(SymbolCacheTest, RegionsAndBlocksInOrder) {
  auto module = parse(R"mlir(
    "other.container"() ({
      test.symbol @r0b0
      "other.br"() [^bb1] : () -> ()
    ^bb1:
      test.symbol @r0b1
      "other.return"() : () -> ()
    }, {
      test.symbol @r1b0
    }) : () -> ()
  )mlir");
  RecordingCache cache;
  // The root is the container, the module's first op. Both blocks of its first region come before
  // its second region.
  cache.addDefinitions(&module->getBody()->front());
  EXPECT_EQ(cache.names(), (std::vector<std::string>{"r0b0", "r0b1", "r1b0"}));
}

TEST_F(SymbolCacheTest, OperationWithoutRegionsAddsNothing) {
  auto module = parse("test.symbol @a");
  RecordingCache cache;
  // The root is test.symbol @a itself. A root's own name is not offered, and this one has no
  // regions to walk.
  cache.addDefinitions(&module->getBody()->front());
  EXPECT_EQ(cache.getNumDefinitions(), 0u);
}

TEST_F(SymbolCacheTest, DiscardableSymbolNameOnModuleIsNotTheInherentOne) {
  // "sym_name" is inherent to builtin.module: a discardable attribute of that
  // name cannot stand in for it, but a symbol op's inherent name counts.
  OpBuilder builder(&context);
  OwningOpRef<ModuleOp> top = ModuleOp::create(builder.getUnknownLoc());
  // Both ops created below land in the top module's body, so they are its direct children.
  builder.setInsertionPointToEnd(top->getBody());
  auto unnamed = ModuleOp::create(builder, builder.getUnknownLoc());
  EXPECT_FALSE(unnamed->getDiscardableAttr("sym_name"));
  korvi::test::SymbolOp::create(builder, builder.getUnknownLoc(), "s");
  RecordingCache cache;
  cache.addDefinitions(*top);
  EXPECT_EQ(cache.names(), (std::vector<std::string>{"s"}));
}

} // namespace
