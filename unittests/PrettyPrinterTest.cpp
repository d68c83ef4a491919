//===- PrettyPrinterTest.cpp - Oppen-style pretty printer tests ---===//

#include "korvi/support/PrettyPrinter.h"

#include "gtest/gtest.h"
