//===- TestPasses.cpp - Registration of the test passes -------------------===//

#include "TestPasses.h"

void korvi::test::registerTestPasses() {
  registerTestMiscPasses();
  registerTestLoweringOptionsPasses();
  registerTestNamingPasses();
  registerTestInstanceGraphPasses();
}
