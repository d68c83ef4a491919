//===- TestInstanceGraph.h - An instance graph with a root ------*- C++ -*-===//

#ifndef KORVI_TEST_INSTANCEGRAPH_H
#define KORVI_TEST_INSTANCEGRAPH_H

#include "TestDialect.h"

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

} // namespace korvi::test

#endif // KORVI_TEST_INSTANCEGRAPH_H
