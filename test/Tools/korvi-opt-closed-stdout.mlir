// With its standard output closed, korvi-opt never lets the -o file take
// descriptor 1: what a pass prints to standard output fails, korvi-opt says so
// and exits non-zero, and the file holds the IR alone.
// RUN: not bash -c 'korvi-opt %s -test-instance-graph-top-level -o %t.mlir >&-' \
// RUN:   2>&1 | FileCheck %s --check-prefix=ERROR
// RUN: FileCheck %s --check-prefix=FILE --input-file=%t.mlir
// ERROR: IO failure on output stream: Bad file descriptor
// FILE-NOT: top-level:
// FILE: test.module @Top

// Without output on standard output, a closed one is no error.
// RUN: bash -c 'korvi-opt %s -o %t.mlir >&-'
// RUN: FileCheck %s --check-prefix=FILE --input-file=%t.mlir

module {
  test.module @Top {
  }
}
