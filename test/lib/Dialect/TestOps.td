//===- TestOps.td - Operations of the test dialect ---------*- tablegen -*-===//

#ifndef KORVI_TEST_OPS_TD
#define KORVI_TEST_OPS_TD

include "TestDialect.td"

include "TestMiscOps.td"
include "TestInstanceOps.td"

#endif // KORVI_TEST_OPS_TD
