// RUN: korvi-opt %s -allow-unregistered-dialect -test-symbol-cache \
// RUN:   -verify-diagnostics -split-input-file

// expected-remark @below {{symbols: a=test.symbol inner=builtin.module b=test.symbol}}
module attributes {test.symbol_cache} {
  test.symbol @a
  "other.container"() ({
    test.symbol @nested
  }) : () -> ()
  module @inner {
    test.symbol @deeper
  }
  // A symbol operation without a name is skipped.
  module {
  }
  test.symbol @b
}

// -----

// Regions and blocks are visited in order.
// expected-remark @below {{symbols: r0b0=test.symbol r0b1=test.symbol r1b0=test.symbol}}
"other.container"() ({
  test.symbol @r0b0
  "other.br"() [^bb1] : () -> ()
^bb1:
  test.symbol @r0b1
  "other.return"() : () -> ()
}, {
  test.symbol @r1b0
}) {test.symbol_cache} : () -> ()

// -----

// expected-remark @below {{symbols:}}
test.plain_region attributes {test.symbol_cache} {
  test.source : i1
}
