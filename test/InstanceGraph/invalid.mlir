// RUN: korvi-opt %s -split-input-file -verify-diagnostics \
// RUN:   -test-instance-graph -test-instance-paths -o /dev/null

// Malformed hierarchies are rejected by the verifier before any pass runs.

module {
  test.module @A {
    // expected-error @below {{'test.instance_choice' op attribute 'moduleNames' failed to satisfy constraint: flat symbol ref array attribute}}
    test.instance_choice "c" ["B"]
  }
}

// -----

module {
  // expected-note @below {{see existing symbol definition here}}
  test.module @A {}
  // expected-error @below {{redefinition of symbol named 'A'}}
  test.module @A {}
}

// -----

module {
  test.module @A {
    // expected-error @below {{'test.instance' op requires attribute 'instanceName'}}
    "test.instance"() {moduleName = @B} : () -> ()
  }
}

// -----

module {
  // expected-error @below {{'test.module' op requires attribute 'sym_name'}}
  "test.module"() ({}) : () -> ()
}
