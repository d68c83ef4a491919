//===- TestDialect.cpp - The test dialect ---------------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "TestDialect.h"

using namespace mlir;
using namespace korvi;
using namespace korvi::test;

#include "TestDialect.cpp.inc"

void TestDialect::initialize() {
  addOperations<
#define GET_OP_LIST
#include "TestOps.cpp.inc"
      >();
}

// The assembly formats call the library's custom directives unqualified.
#define GET_OP_CLASSES
#include "TestOps.cpp.inc"
