//===- SATSolverTest.cpp - CNF encodings and the SAT solver tests ---===//

#include "korvi/support/SATSolver.h"

#include "gtest/gtest.h"
