// RUN: korvi-opt %s | FileCheck %s
// RUN: korvi-opt %s > %t.1.mlir && korvi-opt %t.1.mlir > %t.2.mlir
// RUN: diff %t.1.mlir %t.2.mlir
// RUN: korvi-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: test.plain_region
// CHECK: %[[A:.*]] = test.source : i1
// CHECK: %[[B:.*]] = test.source : i1
// CHECK: %[[P:.*]]:2 = test.dict_named
// CHECK: test.and_inv not %[[A]], %[[B]] : i1
// CHECK: test.and_inv %[[A]] : i1
// CHECK: test.and_inv not %[[A]], not %[[B]], %[[P]]#1 {tag = 3 : i8} : i1
// GENERIC: "test.and_inv"(%{{.*}}, %{{.*}}) <{inverted = array<i1: true, false>}>
// GENERIC: "test.and_inv"(%{{.*}}) <{inverted = array<i1: false>}>
// GENERIC: "test.and_inv"(%{{.*}}, %{{.*}}, %{{.*}}#1) <{inverted = array<i1: true, true, false>}> {tag = 3 : i8}
test.plain_region {
  %a = test.source : i1
  %b = test.source : i1
  %pair:2 = test.dict_named : () -> (i1, i1)
  %0 = test.and_inv not %a, %b : i1
  %1 = test.and_inv %a : i1
  %2 = test.and_inv not %a, not %b, %pair#1 {tag = 3 : i8} : i1
}
