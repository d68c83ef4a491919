//===- SATSolver.cpp - CNF encodings and the SAT solver ---===//

#include "korvi/support/SATSolver.h"
