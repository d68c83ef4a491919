//===- TestDialect.td - The test dialect -------------------*- tablegen -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// A dialect whose operations use the library the way hardware dialects do, for
// the lit suite and the unit tests.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TEST_DIALECT_TD
#define KORVI_TEST_DIALECT_TD

include "mlir/IR/OpBase.td"

def Test_Dialect : Dialect {
  let name = "test";
  let summary = "Operations that exercise the KORVI support library";
  let cppNamespace = "::korvi::test";
}

class Test_Op<string mnemonic, list<Trait> traits = []>
    : Op<Test_Dialect, mnemonic, traits>;

#endif // KORVI_TEST_DIALECT_TD
