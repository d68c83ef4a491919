// RUN: korvi-opt %s -test-instance-graph-ancestor -o /dev/null | FileCheck %s

// The search runs upward only, and a module is its own ancestor whatever is
// skipped. Skipping the record of "r" cuts @B off from @Top, but not @C, which
// @Top also reaches through @Side.

// CHECK:      @Top below @Top: true, skipping true
// CHECK-NEXT: @Top below @A: false, skipping false
// CHECK-NEXT: @Top below @Side: false, skipping false
// CHECK-NEXT: @Top below @B: false, skipping false
// CHECK-NEXT: @Top below @C: false, skipping false
// CHECK-NEXT: @A below @Top: true, skipping false
// CHECK-NEXT: @A below @A: true, skipping true
// CHECK-NEXT: @A below @Side: false, skipping false
// CHECK-NEXT: @A below @B: false, skipping false
// CHECK-NEXT: @A below @C: false, skipping false
// CHECK-NEXT: @Side below @Top: true, skipping true
// CHECK:      @B below @Top: true, skipping false
// CHECK-NEXT: @B below @A: true, skipping true
// CHECK-NEXT: @B below @Side: false, skipping false
// CHECK-NEXT: @B below @B: true, skipping true
// CHECK-NEXT: @B below @C: false, skipping false
// CHECK-NEXT: @C below @Top: true, skipping true
// CHECK-NEXT: @C below @A: true, skipping true
// CHECK-NEXT: @C below @Side: true, skipping true
// CHECK-NEXT: @C below @B: true, skipping true
// CHECK-NEXT: @C below @C: true, skipping true
module {
  test.module @Top {
    test.instance "r" @A {test.skip}
    test.instance "s" @Side
  }
  test.module @A {
    test.instance "b" @B
  }
  test.module @Side {
    test.instance "c" @C
  }
  test.module @B {
    test.instance "c" @C
  }
  test.module @C {
  }
}
