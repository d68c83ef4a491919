// RUN: korvi-opt %s | FileCheck %s
// RUN: korvi-opt %s | korvi-opt | FileCheck %s
// RUN: korvi-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=BITS

// Decimal constants keep the width MLIR's integer parsing gives them; values
// whose top bit is a known 1 print as negative decimals.
// CHECK:      test.fvint_constant 0 : i64
// CHECK-NEXT: test.fvint_constant 127 : i12
// CHECK-NEXT: test.fvint_constant -1 : i4
// CHECK-NEXT: test.fvint_constant -128 : i12
// CHECK-NEXT: test.fvint_constant 31 : i8
// CHECK-NEXT: test.fvint_constant 1180591620717411303424 : i88
%d0 = test.fvint_constant 0
%d1 = test.fvint_constant 127
%d2 = test.fvint_constant -1
%d3 = test.fvint_constant -128
%d4 = test.fvint_constant 0x1F
%d5 = test.fvint_constant 1180591620717411303424

// An explicit type extends the constant by its sign or truncates it.
// CHECK-NEXT: test.fvint_constant -1 : i8
// CHECK-NEXT: test.fvint_constant -128 : i8
// CHECK-NEXT: test.fvint_constant 127 : i8
// CHECK-NEXT: test.fvint_constant -1 : i16
// CHECK-NEXT: test.fvint_constant 1 : i1
// CHECK-NEXT: test.fvint_constant 1 : i1
// CHECK-NEXT: test.fvint_constant 0 : i0
%t0 = test.fvint_constant 255 : i8
%t1 = test.fvint_constant 128 : i8
%t2 = test.fvint_constant 127 : i8
%t3 = test.fvint_constant -1 : i16
%t4 = test.fvint_constant 1 : i1
%t5 = test.fvint_constant -1 : i1
%t6 = test.fvint_constant 0 : i0

// Hexadecimal constants get a known-0 bit on top of their digits, so they
// never read as negative; fully known ones print in decimal.
// CHECK-NEXT: test.fvint_constant hXF : i9
// CHECK-NEXT: test.fvint_constant hXF : i9
// CHECK-NEXT: test.fvint_constant hZ0X : i13
// CHECK-NEXT: test.fvint_constant 255 : i9
// CHECK-NEXT: test.fvint_constant -1 : i8
// CHECK-NEXT: test.fvint_constant hXF : i8
// CHECK-NEXT: test.fvint_constant hX : i4
// CHECK-NEXT: test.fvint_constant 0 : i5
%h0 = test.fvint_constant hXF
%h1 = test.fvint_constant hxf
%h2 = test.fvint_constant hz0x
%h3 = test.fvint_constant hFF
%h4 = test.fvint_constant hFF : i8
%h5 = test.fvint_constant hXF : i8
%h6 = test.fvint_constant hX : i4
%h7 = test.fvint_constant h0

// Binary constants likewise; unknown bits that do not fill whole
// hexadecimal digits of one kind print in binary.
// CHECK-NEXT: test.fvint_constant 1 : i2
// CHECK-NEXT: test.fvint_constant b1XZ : i5
// CHECK-NEXT: test.fvint_constant bX : i8
// CHECK-NEXT: test.fvint_constant bXXXXXX : i6
// CHECK-NEXT: test.fvint_constant bZ : i1
// CHECK-NEXT: test.fvint_constant b1X : i2
// CHECK-NEXT: test.fvint_constant hZ : i5
%b0 = test.fvint_constant b1
%b1 = test.fvint_constant b01XZ
%b2 = test.fvint_constant b0X : i8
%b3 = test.fvint_constant bXXXXXX : i6
%b4 = test.fvint_constant bZ : i1
%b5 = test.fvint_constant b1X : i2
%b6 = test.fvint_constant bzzzz

// Other attributes survive.
// CHECK-NEXT: test.fvint_constant hXF {tag} : i9
%a0 = test.fvint_constant hXF {tag} : i9

// BITS: "test.fvint_constant"() <{unknown = 240 : i9, value = 15 : i9}>
