// Graphviz accepts the DOT text and renders the hierarchy.
// REQUIRES: dot
// RUN: korvi-opt %s -test-instance-graph-dot -o /dev/null | dot -Tsvg \
// RUN:   | FileCheck %s

// CHECK: <svg
// CHECK: <title>instance graph</title>
// CHECK-DAG: >Top</text>
// CHECK-DAG: >Leaf</text>
// CHECK-DAG: >leaf</text>

test.module @Top {
  test.instance "leaf" @Leaf
}
test.module @Leaf {
}
