//===- TestOps.td - Operations of the test dialect ---------*- tablegen -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TEST_OPS_TD
#define KORVI_TEST_OPS_TD

include "TestDialect.td"

include "TestFVIntOps.td"
include "TestInstanceOps.td"
include "TestMiscOps.td"
include "TestNamingOps.td"
include "TestSyntaxOps.td"

#endif // KORVI_TEST_OPS_TD
