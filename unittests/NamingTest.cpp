//===- NamingTest.cpp - Name choice and name hints tests ---===//

#include "korvi/support/Naming.h"

#include "gtest/gtest.h"
