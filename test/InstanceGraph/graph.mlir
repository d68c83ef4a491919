// RUN: korvi-opt %s -split-input-file -test-instance-graph -o /dev/null \
// RUN:   | FileCheck %s
// RUN: korvi-opt %s -split-input-file -test-instance-graph -o /dev/null \
// RUN:   -mlir-disable-threading | FileCheck %s

// Nodes come in order of first mention: @C, referenced by @A, is created as a
// placeholder before @B and keeps its place once its module is linked. Records
// follow the walk order into nested regions, one per referenced name; uses run
// from the newest record to the oldest. Names without a module, and names of
// operations that are no modules, stay placeholders.

// CHECK-LABEL: instance graph
// CHECK-NEXT:  node @A
// CHECK-NEXT:    instance c1 -> @C
// CHECK-NEXT:    instance x -> @Missing
// CHECK-NEXT:    instance ch -> @B
// CHECK-NEXT:    instance ch -> @C
// CHECK-NEXT:    instance s -> @S
// CHECK-NEXT:    instance c2 -> @C
// CHECK-NEXT:  node @C
// CHECK-NEXT:    use @B/c3
// CHECK-NEXT:    use @A/c2
// CHECK-NEXT:    use @A/ch
// CHECK-NEXT:    use @A/c1
// CHECK-NEXT:  node @Missing placeholder
// CHECK-NEXT:    use @A/x
// CHECK-NEXT:  node @B
// CHECK-NEXT:    instance c3 -> @C
// CHECK-NEXT:    use @A/ch
// CHECK-NEXT:  node @S placeholder
// CHECK-NEXT:    use @A/s
// CHECK-NOT:   node
module {
  test.module @A {
    test.instance "c1" @C
    test.cond {
      test.instance "x" @Missing
    } else {
      test.cond {
        test.instance_choice "ch" [@B, @C]
      } else {
        test.instance "s" @S
      }
    }
    test.instance "c2" @C
  }
  // Operations that are no modules are skipped, with the instances in them.
  test.symbol @S
  test.plain_region {
    test.instance "outside" @C
  }
  test.module @B {
    test.instance "c3" @C
  }
  test.module @C {
  }
}

// -----

// A design without modules has no nodes.

// CHECK-LABEL: instance graph
// CHECK-NOT:   node
module {
  test.symbol @S
}

// -----

// An instance that may stand for no module has no record.

// CHECK-LABEL: instance graph
// CHECK-NEXT:  node @Only
// CHECK-NOT:   node
module {
  test.module @Only {
    test.instance_choice "nothing" []
  }
}
