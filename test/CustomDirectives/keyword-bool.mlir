// RUN: korvi-opt %s | FileCheck %s
// RUN: korvi-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK: test.keyword_bool on
// CHECK-NEXT: test.keyword_bool off {tag}
// GENERIC: "test.keyword_bool"() <{enabled = true}>
// GENERIC: "test.keyword_bool"() <{enabled = false}> {tag}
test.keyword_bool on
test.keyword_bool off {tag}
