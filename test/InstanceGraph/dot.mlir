// RUN: korvi-opt %s -test-instance-graph-dot -o /dev/null | FileCheck %s
// RUN: rm -rf %t
// RUN: korvi-opt %s -test-instance-graph-dot=output-file=%t/sub/graph.dot \
// RUN:   -o /dev/null | count 0
// RUN: FileCheck %s --input-file %t/sub/graph.dot

// Nodes in node order, labelled with their module names, each followed by its
// edges in record order, labelled with the instance names; an instance choice
// has one edge per candidate. A module without a module operation is drawn
// dashed.

// CHECK:       digraph "instance graph" {
// CHECK-NEXT:    label="instance graph";
// CHECK-EMPTY:
// CHECK-NEXT:    Node[[TOP:0x[0-9a-f]+]] [shape=record,label="{Top}"];
// CHECK-NEXT:    Node[[TOP]] -> Node[[MID:0x[0-9a-f]+]][label="m1"];
// CHECK-NEXT:    Node[[TOP]] -> Node[[MID]][label="m2"];
// CHECK-NEXT:    Node[[TOP]] -> Node[[MID]][label="ch"];
// CHECK-NEXT:    Node[[TOP]] -> Node[[ALT:0x[0-9a-f]+]][label="ch"];
// CHECK-NEXT:    Node[[MID]] [shape=record,label="{Mid}"];
// CHECK-NEXT:    Node[[MID]] -> Node[[LEAF:0x[0-9a-f]+]][label="l"];
// CHECK-NEXT:    Node[[MID]] -> Node[[EXT:0x[0-9a-f]+]][label="q\"x"];
// CHECK-NEXT:    Node[[ALT]] [shape=record,label="{Alt}"];
// CHECK-NEXT:    Node[[LEAF]] [shape=record,label="{Leaf}"];
// CHECK-NEXT:    Node[[EXT]] [shape=record,style=dashed,label="{Ext}"];
// CHECK-NEXT:  }


module {
  test.module @Top {
    test.instance "m1" @Mid
    test.instance "m2" @Mid
    test.instance_choice "ch" [@Mid, @Alt]
  }
  test.module @Mid {
    test.instance "l" @Leaf
    test.instance "q\22x" @Ext
  }
  test.module @Leaf {
  }
  test.module @Alt {
  }
}
