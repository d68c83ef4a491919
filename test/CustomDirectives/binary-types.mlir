// RUN: korvi-opt %s | FileCheck %s
// RUN: korvi-opt %s > %t.1.mlir && korvi-opt %t.1.mlir > %t.2.mlir
// RUN: diff %t.1.mlir %t.2.mlir

// CHECK-LABEL: test.plain_region
test.plain_region {
  %a = test.source : i8
  %b = test.source : i16
  // CHECK: test.binary %{{.*}}, %{{.*}} : i8 -> i8
  %0 = test.binary %a, %a : i8 -> i8
  // CHECK: test.binary %{{.*}}, %{{.*}} : i8 -> i8
  %1 = test.binary %a, %a : i8, i8 -> i8
  // CHECK: test.binary %{{.*}}, %{{.*}} : i8, i16 -> i16
  %2 = test.binary %a, %b : i8, i16 -> i16
}
