// RUN: korvi-opt %s -split-input-file -verify-diagnostics -test-instance-counts \
// RUN:   -o /dev/null | FileCheck %s

// The number of instances of every module is the number of its instance paths
// (compare paths.mlir): below the synthetic root, which instantiates @Top, and
// below @Mid. A name without a module is counted through its uses too.

// CHECK-LABEL: {{^}}@Top: 1, below @Mid: 0{{$}}
// CHECK-NEXT:  {{^}}@Mid: 3, below @Mid: 1{{$}}
// CHECK-NEXT:  {{^}}@Alt: 1, below @Mid: 0{{$}}
// CHECK-NEXT:  {{^}}@Leaf: 4, below @Mid: 1{{$}}
// CHECK-NEXT:  {{^}}@Ext: 3, below @Mid: 1{{$}}
// CHECK-NOT:   @
module {
  test.module @Top {
    test.instance "m1" @Mid
    test.instance "m2" @Mid
    test.instance_choice "ch" [@Mid, @Alt]
  }
  test.module @Mid attributes {test.root} {
    test.instance "l" @Leaf
    test.instance "e" @Ext
  }
  test.module @Leaf {
  }
  test.module @Alt {
    test.instance "l" @Leaf
  }
}

// -----

// Counts multiply down the hierarchy and add up over the modules that
// nothing instantiates.

// CHECK-LABEL: {{^}}@A: 1{{$}}
// CHECK-NEXT:  {{^}}@Pair: 3{{$}}
// CHECK-NEXT:  {{^}}@Quad: 6{{$}}
// CHECK-NEXT:  {{^}}@Bit: 24{{$}}
// CHECK-NEXT:  {{^}}@B: 1{{$}}
module {
  test.module @A {
    test.instance "p0" @Pair
    test.instance "p1" @Pair
  }
  test.module @Pair {
    test.instance "q0" @Quad
    test.instance "q1" @Quad
  }
  test.module @Quad {
    test.instance "b0" @Bit
    test.instance "b1" @Bit
    test.instance "b2" @Bit
    test.instance "b3" @Bit
  }
  test.module @Bit {
  }
  test.module @B {
    test.instance "p" @Pair
  }
}

// -----

// A cyclic hierarchy has no counts.

// expected-error @below {{cannot deduce top level module - cycle detected in instance graph (Top->A->B->A).}}
module {
  test.module @Top {
    test.instance "a" @A
  }
  test.module @A {
    test.instance "b" @B
  }
  test.module @B {
    test.instance "back" @A
  }
}
