// RUN: korvi-opt %s | FileCheck %s
// RUN: korvi-opt %s > %t.1.mlir && korvi-opt %t.1.mlir > %t.2.mlir
// RUN: diff %t.1.mlir %t.2.mlir
// RUN: korvi-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: test.plain_region
// CHECK: %[[X:.*]] = test.source : i32
// CHECK: %[[Y:.*]]:2 = test.dict_named
// CHECK: test.initialized_region (%[[A:.*]] : i32 = %[[X]], %[[B:.*]] : i1 = %[[Y]]#1) {
// CHECK-NEXT:  test.sink %[[A]] : i32
// CHECK-NEXT:  test.sink %[[B]] : i1
// CHECK: test.initialized_region () {
// CHECK: test.initialized_region (%{{.*}} : i32 = %[[X]]) attributes {tag} {
// GENERIC: "test.initialized_region"(%{{.*}}, %{{.*}}#1) <{argNames = ["a", "b"]}>
// GENERIC: "test.initialized_region"() <{argNames = []}>
// GENERIC: "test.initialized_region"(%{{.*}}) <{argNames = ["0"]}>
// GENERIC: }) {tag}
test.plain_region {
  %x = test.source : i32
  %y:2 = test.dict_named : () -> (i1, i1)
  test.initialized_region (%a : i32 = %x, %b : i1 = %y#1) {
    test.sink %a : i32
    test.sink %b : i1
  }
  test.initialized_region () {
  }
  test.initialized_region (%0 : i32 = %x) attributes {tag} {
    test.sink %0 : i32
  }
}
