//===- TestDialect.cpp - The test dialect ---------------------------------===//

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
