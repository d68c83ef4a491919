// RUN: korvi-opt %s -test-backedges -verify-diagnostics -split-input-file \
// RUN:   -mlir-print-op-on-diagnostic=false | FileCheck %s

// Set backedges and unused ones are erased without a word.
// CHECK-LABEL: test.plain_region attributes {test.backedges = [i8, i16, i32]
// CHECK-NEXT:    %[[A:.*]] = test.source : i8
// CHECK-NEXT:    %[[C:.*]] = test.source : i32
// CHECK-NEXT:    test.sink %[[A]] {test.use = 0 : i32} : i8
// CHECK-NEXT:    test.sink %[[C]] {test.use = 0 : i32} : i32
// CHECK-NEXT:    test.sink %[[C]] {test.use = 1 : i32} : i32
// CHECK-NEXT:  }
// CHECK-NOT:   unrealized_conversion_cast
// expected-remark @below {{all backedges cleared}}
test.plain_region attributes {test.backedges = [i8, i16, i32],
                              test.uses = array<i64: 1, 0, 2>,
                              test.set = array<i64: 0, 2>} {
}

// -----

// Backedges still in use are reported, one note per use with the latest use
// first, and stay in the IR.
// CHECK-LABEL: test.plain_region attributes {test.backedges = [i8, i16, i32, i64]
// CHECK-NEXT:    %[[S:.*]] = test.source : i64
// CHECK-NEXT:    %[[P0:.*]] = builtin.unrealized_conversion_cast to i8
// CHECK-NEXT:    test.sink %[[P0]] {test.use = 0 : i32} : i8
// CHECK-NEXT:    test.sink %[[P0]] {test.use = 1 : i32} : i8
// CHECK-NEXT:    %[[P2:.*]] = builtin.unrealized_conversion_cast to i32
// CHECK-NEXT:    test.sink %[[P2]] {test.use = 0 : i32} : i32
// CHECK-NEXT:    test.sink %[[S]] {test.use = 0 : i32} : i64
// CHECK-NEXT:  }

// expected-error @below {{backedge of type 'i8' still in use}}
// expected-note @below {{used by test.sink %1 {test.use = 1 : i32} : i8}}
// expected-note @below {{used by test.sink %1 {test.use = 0 : i32} : i8}}
// expected-error @below {{backedge of type 'i32' still in use}}
// expected-note @below {{used by test.sink %2 {test.use = 0 : i32} : i32}}
// expected-remark @below {{abandoned 2 backedges}}
test.plain_region attributes {test.backedges = [i8, i16, i32, i64],
                              test.uses = array<i64: 2, 0, 1, 1>,
                              test.set = array<i64: 3>} {
}
