// RUN: korvi-opt %s -split-input-file -verify-diagnostics -test-instance-paths \
// RUN:   -o /dev/null | FileCheck %s

// The synthetic root instantiates @Top, the only module nothing instantiates;
// the root's own records enter no path. Paths are ordered by the module's
// uses, newest first, then by the order of the parent's paths. An instance
// choice names the module the path goes through, or, at the end of a path,
// its candidates.

// CHECK-LABEL: {{^}}@Top{{$}}
// CHECK-NEXT:    absolute
// CHECK-NEXT:      $root{{$}}
// CHECK-NEXT:    below @Mid
// CHECK-NEXT:  @Mid
// CHECK-NEXT:    absolute
// CHECK-NEXT:      $root/ch:{Mid, Alt}
// CHECK-NEXT:      $root/m2:Mid
// CHECK-NEXT:      $root/m1:Mid
// CHECK-NEXT:    below @Mid
// CHECK-NEXT:      $root{{$}}
// CHECK-NEXT:  @Alt
// CHECK-NEXT:    absolute
// CHECK-NEXT:      $root/ch:{Mid, Alt}
// CHECK-NEXT:    below @Mid
// CHECK-NEXT:  @Leaf
// CHECK-NEXT:    absolute
// CHECK-NEXT:      $root/ch:Alt/l:Leaf
// CHECK-NEXT:      $root/ch:Mid/l:Leaf
// CHECK-NEXT:      $root/m2:Mid/l:Leaf
// CHECK-NEXT:      $root/m1:Mid/l:Leaf
// CHECK-NEXT:    below @Mid
// CHECK-NEXT:      $root/l:Leaf
module {
  test.module @Top {
    test.instance "m1" @Mid
    test.instance "m2" @Mid
    test.instance_choice "ch" [@Mid, @Alt]
  }
  test.module @Mid attributes {test.root} {
    test.instance "l" @Leaf
  }
  test.module @Leaf {
  }
  test.module @Alt {
    test.instance "l" @Leaf
  }
}

// -----

// Every module that nothing instantiates hangs below the root, each with the
// empty path; the paths of their children start inside them.

// CHECK-LABEL: {{^}}@A{{$}}
// CHECK-NEXT:    absolute
// CHECK-NEXT:      $root{{$}}
// CHECK-NEXT:  @Shared
// CHECK-NEXT:    absolute
// CHECK-NEXT:      $root/u:Shared
// CHECK-NEXT:      $root/t:Shared
// CHECK-NEXT:  @B
// CHECK-NEXT:    absolute
// CHECK-NEXT:      $root{{$}}
module {
  test.module @A {
    test.instance "t" @Shared
  }
  test.module @Shared {
  }
  test.module @B {
    test.instance "u" @Shared
  }
}

// -----

// Paths need an acyclic hierarchy.

// expected-error @below {{cycle detected in instance graph (M->M).}}
module {
  test.module @M {
    test.instance "self" @M
  }
}
