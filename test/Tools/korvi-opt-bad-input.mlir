// RUN: not korvi-opt %s 2>&1 | FileCheck %s

// Malformed IR gives MLIR's diagnostic with its position and a failing exit.
// CHECK: korvi-opt-bad-input.mlir:[[@LINE+1]]:17: error: expected ':'
%0 = test.source i1
