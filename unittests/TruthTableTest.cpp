//===- TruthTableTest.cpp - Truth tables, NPN forms and ISOP tests ---===//

#include "korvi/support/TruthTable.h"

#include "gtest/gtest.h"
