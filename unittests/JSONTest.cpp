//===- JSONTest.cpp - JSON and attribute conversion tests ---===//

#include "korvi/support/JSON.h"

#include "gtest/gtest.h"
