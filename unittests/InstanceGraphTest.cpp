//===- InstanceGraphTest.cpp - Instance hierarchy tests ---===//

#include "korvi/support/InstanceGraph.h"

#include "gtest/gtest.h"
