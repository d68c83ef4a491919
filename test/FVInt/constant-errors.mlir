// RUN: korvi-opt %s -split-input-file -verify-diagnostics

// expected-error @below {{expected `b` or `h` prefix}}
%0 = test.fvint_constant H12

// -----

// expected-error @below {{expected `b` or `h` prefix}}
%0 = test.fvint_constant xF

// -----

// expected-error @below {{expected base-16 four-valued integer}}
%0 = test.fvint_constant hG

// -----

// expected-error @below {{expected base-16 four-valued integer}}
%0 = test.fvint_constant h1_0

// -----

// expected-error @below {{expected base-16 four-valued integer}}
%0 = test.fvint_constant h

// -----

// expected-error @below {{expected base-2 four-valued integer}}
%0 = test.fvint_constant b

// -----

// expected-error @below {{expected base-2 four-valued integer}}
%0 = test.fvint_constant b012

// -----

// expected-error @below {{expected integer value}}
%0 = test.fvint_constant : i8

// -----

// expected-error @below {{expected integer value}}
%0 = test.fvint_constant "12"

// -----

// Truncation may only drop bits that the sign or a known 0 restores.
// expected-error @below {{constant does not fit in 8 bits}}
%0 = test.fvint_constant 256 : i8

// -----

// expected-error @below {{constant does not fit in 8 bits}}
%0 = test.fvint_constant -129 : i8

// -----

// expected-error @below {{constant does not fit in 3 bits}}
%0 = test.fvint_constant hX : i3

// -----

// Checking the fit of a multi-word constant into zero bits extends a
// zero-width value back, which once read outside the value's words.
// expected-error @below {{constant does not fit in 0 bits}}
%0 = test.fvint_constant 19162071741303424:i0

// -----

// expected-error @below {{invalid kind of type specified}}
%0 = test.fvint_constant 1 : f32

// -----

// expected-error @below {{requires 'value' and 'unknown' of the result type}}
%0 = "test.fvint_constant"() <{unknown = 0 : i4, value = 1 : i8}> : () -> i8
