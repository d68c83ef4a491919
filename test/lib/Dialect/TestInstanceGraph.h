//===- TestInstanceGraph.h - An instance graph with a root ------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TEST_INSTANCEGRAPH_H
#define KORVI_TEST_INSTANCEGRAPH_H

#include "TestDialect.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/OwningOpRef.h"

namespace korvi::test {

/// An instance graph with a synthetic root node, as a dialect's own graph
/// would have: the root has no module and instantiates, through records
/// without an instance operation, every module that nothing else instantiates
/// when the graph is built. The root is not among the graph's nodes.
class TestInstanceGraph : public igraph::InstanceGraph {
public:
  explicit TestInstanceGraph(mlir::Operation *parent);

  igraph::InstanceGraphNode *getTopLevelNode() override { return &root; }

private:
  igraph::InstanceGraphNode root;
};

/// Appends to the block of `builder` a module named `name` with an empty body
/// block, and returns it.
HWModuleOp createModule(mlir::OpBuilder &builder, llvm::StringRef name);

/// Returns a design of `length` modules, "m0" to "m<length-1>" in body order,
/// in which every module but the last instantiates the next one as "u".
mlir::OwningOpRef<mlir::ModuleOp> buildModuleChain(mlir::MLIRContext *context,
                                                   unsigned length);

} // namespace korvi::test

#endif // KORVI_TEST_INSTANCEGRAPH_H
