//===- FVIntTest.cpp - Four-valued integers tests ---===//

#include "korvi/support/FVInt.h"

#include "gtest/gtest.h"
