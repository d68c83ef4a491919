//===- CustomDirectivesTest.cpp - Custom assembly directives tests ---===//

#include "korvi/support/CustomDirectives.h"

#include "gtest/gtest.h"
