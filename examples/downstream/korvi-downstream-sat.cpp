//===- korvi-downstream-sat.cpp - A downstream user of the SAT solvers ----===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Solves a small formula with every backend the installed library offers and
// checks that each backend is there exactly when the installed configuration
// header says so (KORVI_HAVE_CADICAL, KORVI_HAVE_Z3), and that the CMake
// package says the same (PACKAGE_HAVE_CADICAL, PACKAGE_HAVE_Z3, passed in by
// the build). Exits with 0 when all is well.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Config.h"
#include "korvi/support/SATSolver.h"

#include "llvm/ADT/StringRef.h"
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
#ifdef KORVI_HAVE_Z3
constexpr bool kHeaderHasZ3 = true;
#else
constexpr bool kHeaderHasZ3 = false;
#endif

int main() {
  struct Backend {
    const char *name;
    bool inHeader;
    bool inPackage;
    std::unique_ptr<korvi::IncrementalSATSolver> solver;
  } backends[] = {
      {"CADICAL", kHeaderHasCadical, PACKAGE_HAVE_CADICAL,
       korvi::createCadicalSATSolver(korvi::CadicalSATSolverOptions())},
      {"Z3", kHeaderHasZ3, PACKAGE_HAVE_Z3, korvi::createZ3SATSolver()},
  };
  llvm::StringRef separator = "solvers: ";
  for (Backend &backend : backends) {
    if (backend.inHeader != backend.inPackage) {
      llvm::errs() << "korvi/support/Config.h and the CMake package disagree "
                      "on KORVI_HAVE_"
                   << backend.name << "\n";
      return 1;
    }
    if ((backend.solver != nullptr) != backend.inHeader) {
      llvm::errs() << "korvi/support/Config.h says KORVI_HAVE_" << backend.name
                   << " is " << (backend.inHeader ? "on" : "off")
                   << ", but the backend's factory disagrees\n";
      return 1;
    }
    if (backend.solver && !solvesCorrectly(*backend.solver)) {
      llvm::errs() << "a solver gave a wrong answer\n";
      return 1;
    }
    if (backend.solver) {
      llvm::outs() << separator << llvm::StringRef(backend.name).lower();
      separator = ", ";
    }
  }
  llvm::outs() << "\n";
  return 0;
}
