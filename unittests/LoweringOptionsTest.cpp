//===- LoweringOptionsTest.cpp - SystemVerilog lowering options tests ---===//

#include "korvi/support/LoweringOptions.h"

#include "gtest/gtest.h"
