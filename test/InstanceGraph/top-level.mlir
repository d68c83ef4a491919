// RUN: korvi-opt %s -split-input-file -verify-diagnostics \
// RUN:   -test-instance-graph-top-level -o /dev/null | FileCheck %s

// CHECK: top-level: @Single
module {
  test.module @Single {
  }
}

// -----

// @C comes first among the nodes and is still excluded; the placeholder
// @Missing is instantiated by its origin and never top-level.

// CHECK-NEXT: top-level: @A @B
module {
  test.module @C {
    test.instance "m" @Missing
  }
  test.module @A {
    test.instance "c" @C
  }
  test.module @B {
  }
}

// -----

// A diamond is no cycle.

// CHECK-NEXT: top-level: @A
module {
  test.module @A {
    test.instance "b" @B
    test.instance "c" @C
  }
  test.module @B {
    test.instance "d" @D
  }
  test.module @C {
    test.instance "d" @D
  }
  test.module @D {
  }
}

// -----

// CHECK-NEXT: top-level:{{$}}
module {
}

// -----

// The trace starts at the search root, which need not lie on the cycle, and
// ends with the module that closes it.

// expected-error @below {{'builtin.module' op cannot deduce top level module - cycle detected in instance graph (Top->A->B->A).}}
module {
  test.module @Top {
    test.instance "a" @A
  }
  test.module @A {
    test.instance "b" @B
  }
  test.module @B {
    test.instance "a" @A
  }
}

// -----

// expected-error @below {{cycle detected in instance graph (M->M).}}
module {
  test.module @M {
    test.instance "self" @M
  }
}

// -----

// Modules whose hierarchies were searched completely are not searched again:
// the search from @Top passes @Done without extending the trace, and the cycle
// goes through one name of an instance choice.

// expected-error @below {{cycle detected in instance graph (Top->X->Y->X).}}
module {
  test.module @Done {
  }
  test.module @Top {
    test.instance "d" @Done
    test.instance "x" @X
  }
  test.module @X {
    test.instance "d" @Done
    test.instance_choice "y" [@Done, @Y]
  }
  test.module @Y {
    test.instance "x" @X
  }
}
