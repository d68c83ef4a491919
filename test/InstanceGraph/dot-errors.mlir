// RUN: korvi-opt %s -verify-diagnostics \
// RUN:   -test-instance-graph-dot=output-file=%s/graph.dot -o /dev/null

// A file that cannot be opened is reported on the top-level operation.

// expected-error @below {{cannot open output file}}
module {
  test.module @Top {
  }
}
