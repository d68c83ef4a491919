//===- BackedgeBuilderTest.cpp - Backedges and the value mapper tests ---===//

#include "korvi/support/BackedgeBuilder.h"

#include "gtest/gtest.h"
