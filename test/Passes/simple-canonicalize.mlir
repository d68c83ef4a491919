// RUN: korvi-opt %s -allow-unregistered-dialect -korvi-simple-canonicalize \
// RUN:   | FileCheck %s

// Folding and dead-code removal run inside nested regions too.

// CHECK-LABEL: "other.container"
// CHECK-NEXT:    %[[X:.*]] = test.source : i8
// CHECK-NEXT:    test.sink %[[X]] : i8
// CHECK-NEXT:    "other.return"
// CHECK-NEXT:  })
"other.container"() ({
  %x = test.source : i8
  %a = test.copy %x : i8
  %b = test.copy %a : i8
  %unused = test.copy %b : i8
  test.sink %b : i8
  "other.return"() : () -> ()
}) : () -> ()
