//===- TestOps.td - Operations of the test dialect ---------*- tablegen -*-===//

#ifndef KORVI_TEST_OPS_TD
#define KORVI_TEST_OPS_TD

include "TestDialect.td"

include "TestFVIntOps.td"
include "TestInstanceOps.td"
include "TestMiscOps.td"
include "TestNamingOps.td"
include "TestSyntaxOps.td"

#endif // KORVI_TEST_OPS_TD
