// RUN: korvi-opt %s -test-lowering-options -verify-diagnostics \
// RUN:   -split-input-file | FileCheck %s

// A module without options gets the empty canonical string.
// CHECK-LABEL: module @bare
// CHECK-SAME: attributes {korvi.loweringOptions = ""}
module @bare {
}

// -----

// An attribute that is not a string counts as absent and is replaced.
// CHECK-LABEL: module @integer
// CHECK-SAME: attributes {korvi.loweringOptions = ""}
module @integer attributes {korvi.loweringOptions = 7 : i32} {
}

// -----

// Items are trimmed and reordered, duplicates merge, defaults vanish, and the
// term limit survives.
// CHECK-LABEL: module @canonical
// CHECK-SAME: korvi.loweringOptions = "noAlwaysComb,locationInfoStyle=none,emittedLineLength=120,wireSpillingNamehintTermLimit=8,alwaysEmitBeginEnd"
// CHECK-SAME: test.other = 1
module @canonical attributes {korvi.loweringOptions = " alwaysEmitBeginEnd ,, noAlwaysComb,\tnoAlwaysComb\n,emittedLineLength=100,emittedLineLength=0120,wireSpillingNamehintTermLimit=8,maximumNumberOfTermsPerExpression=256,locationInfoStyle=none", test.other = 1} {
}

// -----

// Each faulty item is one error on the module; the good items still apply.
// CHECK-LABEL: module @faulty
// CHECK-SAME: korvi.loweringOptions = "noAlwaysComb,verifLabels,locationInfoStyle=wrapInAtSquareBracket"
// expected-error @below {{unknown style option 'bogus'}}
// expected-error @below {{expected integer source width}}
// expected-error @below {{expected 'plain', 'wrapInAtSquareBracket', or 'none'}}
// expected-error @below {{expected ''spillLargeTermsWithNamehints'}}
// expected-error @below {{expected integer for number of namehint heurstic term limit}}
// expected-error @below {{unknown style option 'emittedLineLength = 80'}}
module @faulty attributes {korvi.loweringOptions = "noAlwaysComb,bogus,emittedLineLength=4294967296,locationInfoStyle=wrapInAtSquareBracket,locationInfoStyle=None,wireSpillingHeuristic=,wireSpillingNamehintTermLimit=-3,emittedLineLength = 80,verifLabels"} {
}
