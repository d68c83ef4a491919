// RUN: korvi-opt %s -test-copy-namehint | FileCheck %s

// CHECK-LABEL: test.plain_region attributes {test.copied}
// CHECK-NEXT:    %[[V:.*]] = test.source {sv.namehint = "sum"} : i32
// CHECK-NEXT:    test.sink %[[V]] : i32
test.plain_region attributes {test.copied} {
  %v = test.source : i32
  %c = test.copy %v {test.replace, "sv.namehint" = "sum"} : i32
  test.sink %c : i32
}

// An existing hint, even of another kind, is kept; a name is not a hint.
// CHECK-LABEL: test.plain_region attributes {test.kept}
// CHECK-NEXT:    %[[V:.*]] = test.source {sv.namehint = "old"} : i32
// CHECK-NEXT:    %[[W:.*]] = test.source {sv.namehint = 1 : i32} : i32
// CHECK-NEXT:    %[[N:.*]] = test.source : i32
// CHECK-NEXT:    test.sink %[[V]] : i32
// CHECK-NEXT:    test.sink %[[W]] : i32
// CHECK-NEXT:    test.sink %[[N]] : i32
test.plain_region attributes {test.kept} {
  %v = test.source {"sv.namehint" = "old"} : i32
  %w = test.source {"sv.namehint" = 1 : i32} : i32
  %n = test.source : i32
  %c = test.copy %v {test.replace, "sv.namehint" = "new"} : i32
  %d = test.copy %w {test.replace, "sv.namehint" = "new"} : i32
  %e = test.copy %n {test.replace, name = "named"} : i32
  test.sink %c : i32
  test.sink %d : i32
  test.sink %e : i32
}

// A block argument takes the uses and nothing else.
// CHECK-LABEL: test.plain_region attributes {test.argument}
// CHECK-NEXT:  ^bb0(%[[ARG:.*]]: i32):
// CHECK-NEXT:    test.sink %[[ARG]] : i32
test.plain_region attributes {test.argument} {
^bb0(%arg: i32):
  %c = test.copy %arg {test.replace, "sv.namehint" = "x"} : i32
  test.sink %c : i32
}
