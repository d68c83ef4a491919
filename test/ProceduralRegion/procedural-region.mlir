// RUN: korvi-opt %s -test-procedural-query -verify-diagnostics | FileCheck %s

// Operations legal on their side of the boundary, and outside both.
// CHECK: test.forbids_procedural
// CHECK: test.requires_procedural
test.forbids_procedural
test.requires_procedural
test.both_procedural {
  test.forbids_procedural
  test.requires_procedural
}
test.non_procedural {
  test.forbids_procedural
  test.procedural {
    test.requires_procedural
  }
}

// expected-remark @below {{not in procedural region}}
test.source {test.query} : i1
test.procedural {
  // expected-remark @below {{in procedural region}}
  test.source {test.query} : i1
  test.plain_region {
    // expected-remark @below {{in procedural region}}
    test.source {test.query} : i1
  }
  test.non_procedural {
    // expected-remark @below {{not in procedural region}}
    test.source {test.query} : i1
  }
}
test.both_procedural {
  // expected-remark @below {{not in procedural region}}
  test.source {test.query} : i1
}
test.non_procedural {
  // Only ancestors count, not the operation's own traits.
  // expected-remark @below {{not in procedural region}}
  test.procedural attributes {test.query} {
  }
}
