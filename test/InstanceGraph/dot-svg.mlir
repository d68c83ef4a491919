// Graphviz accepts the DOT text and renders the hierarchy.
// REQUIRES: dot
// RUN: korvi-opt %s -test-instance-graph-dot -o /dev/null | dot -Tsvg \
// RUN:   | FileCheck %s

// CHECK: <svg
// CHECK: <title>instance graph</title>
// CHECK: <title>Top</title>
// CHECK: <title>Leaf</title>

test.module @Top {
  test.instance "leaf" @Leaf
}
test.module @Leaf {
}
