//===- korvi-downstream-sat.cpp - A downstream user of the SAT solvers ----===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Solves a small formula with every backend the installed library offers and
// checks that the CaDiCaL backend is there exactly when the installed
// configuration header says so (KORVI_HAVE_CADICAL), and that the CMake package
// says the same (PACKAGE_HAVE_CADICAL, passed in by the build). Exits with 0
// when all is well.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Config.h"
#include "korvi/support/SATSolver.h"

#include "llvm/Support/raw_ostream.h"

#include <memory>

namespace {
/// Solves (1 | 2) & (-1 | 2) & (-2 | 3) under the assumption -3, which is
/// unsatisfiable, and then without it, which forces 2 and 3. Returns whether
/// the solver answers so.
bool solvesCorrectly(korvi::IncrementalSATSolver &solver) {
  solver.addClause({1, 2});
  solver.addClause({-1, 2});
  solver.addClause({-2, 3});
  if (solver.solve({-3}) != korvi::IncrementalSATSolver::kUnsatisfiable)
    return false;
  return solver.solve() == korvi::IncrementalSATSolver::kSatisfiable &&
         solver.val(2) == 2 && solver.val(3) == 3;
}
} // namespace

#ifdef KORVI_HAVE_CADICAL
constexpr bool kHeaderHasCadical = true;
#else
constexpr bool kHeaderHasCadical = false;
#endif

int main() {
  if (kHeaderHasCadical != PACKAGE_HAVE_CADICAL) {
    llvm::errs() << "korvi/support/Config.h and the CMake package disagree on "
                    "KORVI_HAVE_CADICAL\n";
    return 1;
  }
  std::unique_ptr<korvi::IncrementalSATSolver> cadical =
      korvi::createCadicalSATSolver(korvi::CadicalSATSolverOptions());
  if ((cadical != nullptr) != kHeaderHasCadical) {
    llvm::errs() << "korvi/support/Config.h says KORVI_HAVE_CADICAL is "
                 << (kHeaderHasCadical ? "on" : "off")
                 << ", but createCadicalSATSolver disagrees\n";
    return 1;
  }
  std::unique_ptr<korvi::IncrementalSATSolver> z3 = korvi::createZ3SATSolver();
  if (!solvesCorrectly(*z3) || (cadical && !solvesCorrectly(*cadical))) {
    llvm::errs() << "a solver gave a wrong answer\n";
    return 1;
  }
  llvm::outs() << "solvers: z3" << (cadical ? ", cadical" : "") << "\n";
  return 0;
}
