// RUN: korvi-opt %s -split-input-file -verify-diagnostics

// expected-error @below {{expected string}}
%0 = test.keyword_named name : i1

// -----

// expected-error @below {{expected keyword "on" or "off"}}
test.keyword_bool maybe

// -----

// expected-error @below {{expected keyword "on" or "off"}}
test.keyword_bool {tag}

// -----

%a = test.source : i1
// expected-error @below {{expected ':'}}
%0 = test.and_inv not %a

// -----

%a = test.source : i1
// expected-error @below {{expected SSA operand}}
%0 = test.and_inv not : i1

// -----

%a = test.source : i1
// expected-error @below {{expected non-function type}}
%0 = test.and_inv %a :

// -----

%a = test.source : i8
// expected-error @below {{expected non-function type}}
%0 = test.binary %a, %a : i8, -> i8

// -----

%x = test.source : i32
// expected-error @below {{expected '='}}
test.initialized_region (%a : i32 %x) {
}

// -----

%x = test.source : i32
// expected-error @below {{expected ':'}}
test.initialized_region (%a = %x) {
}

// -----

%x = test.source : i32
// expected-error @below {{expected non-function type}}
test.initialized_region (%a : = %x) {
}

// -----

%x = test.source : i32
// expected-error @below {{expected '('}}
test.initialized_region %a : i32 = %x {
}

// -----

// The operation's verifier catches flag lists that do not match the operands.
%a = test.source : i1
// expected-error @below {{'test.and_inv' op has 1 operands but 2 inversion flags}}
%0 = "test.and_inv"(%a) <{inverted = array<i1: true, false>}> : (i1) -> i1
