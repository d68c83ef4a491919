//===- TestPasses.cpp - Registration of the test passes -------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "TestPasses.h"

void korvi::test::registerTestPasses() {
  registerTestMiscPasses();
  registerTestLoweringOptionsPasses();
  registerTestNamingPasses();
  registerTestInstanceGraphPasses();
}
