// RUN: korvi-opt %s -split-input-file -verify-diagnostics

test.procedural {
  // expected-error @below {{'test.forbids_procedural' op must not be in a procedural region}}
  test.forbids_procedural
}

// -----

test.non_procedural {
  // expected-error @below {{'test.requires_procedural' op must not be in a non-procedural region}}
  test.requires_procedural
}

// -----

// A trait-less operation passes the question on to its own ancestors.
test.procedural {
  test.plain_region {
    // expected-error @below {{must not be in a procedural region}}
    test.forbids_procedural
  }
}

// -----

// The innermost region that carries a trait decides.
test.procedural {
  test.non_procedural {
    // expected-error @below {{must not be in a non-procedural region}}
    test.requires_procedural
  }
}
