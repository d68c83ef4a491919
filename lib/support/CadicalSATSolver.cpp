//===- CadicalSATSolver.cpp - The incremental SAT solver on CaDiCaL -------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Config.h"
#include "korvi/support/SATSolver.h"

#ifdef KORVI_HAVE_CADICAL
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/ErrorHandling.h"

#include <cadical.hpp>

#include <cassert>
#include <climits>
#include <cstdlib>
#endif

using namespace korvi;
using llvm::ArrayRef;

#ifdef KORVI_HAVE_CADICAL
namespace {
/// A solver on CaDiCaL's C++ API.
///
/// CaDiCaL forbids solving while a clause is open and drops a model as soon as
/// the formula changes, while this interface lets a clause stay open across
/// solves and keeps the model readable when variables are declared. So the
/// literals of `add` are collected until their clause is complete, variables
/// are numbered here (CaDiCaL declares them when they first occur), and the
/// model is read only while `numModelVariables` says it is current.
class CadicalSATSolver final : public IncrementalSATSolver {
public:
  explicit CadicalSATSolver(const CadicalSATSolverOptions &options);

  void add(int literal) override;
  void assume(int literal) override;
  int solve() override;
  int solve(ArrayRef<int> assumptions) override;
  int val(int literal) const override;
  void setConflictLimit(int limit) override;
  void reserveVars(int maxVariable) override;
  void addClause(ArrayRef<int> clause) override;
  int newVar() override;

private:
  /// Forgets the model of the last solve.
  void discardModel() { numModelVariables = 0; }

  /// Declares the variable of `literal` (a nonzero literal).
  void declare(int literal) {
    assert(literal != 0 && literal != INT_MIN && "not a literal");
    reserveVars(std::abs(literal));
  }

  /// Owned through a pointer because CaDiCaL reads the model through
  /// non-const operations.
  std::unique_ptr<CaDiCaL::Solver> solver;
  /// Assumptions collected by `assume` for the next `solve()`.
  llvm::SmallVector<int, 12> assumptions;
  /// Literals of the clause under construction, not yet given to CaDiCaL.
  llvm::SmallVector<int, 12> clause;
  int maxVariable = 0;
  /// The variables the current model covers: those CaDiCaL knew at the last
  /// solve if it was satisfiable and nothing changed since, else none.
  unsigned numModelVariables = 0;
  /// The conflict limit of the next solve; negative for none.
  int conflictLimit = -1;
};

/// Returns CaDiCaL's name of `configuration`.
const char *
getConfigurationName(CadicalSATSolverOptions::Configuration configuration) {
  using Configuration = CadicalSATSolverOptions::Configuration;
  switch (configuration) {
  case Configuration::Default:
    return "default";
  case Configuration::Plain:
    return "plain";
  case Configuration::Sat:
    return "sat";
  case Configuration::Unsat:
    return "unsat";
  }
  llvm_unreachable("unknown CaDiCaL configuration");
}
} // namespace

CadicalSATSolver::CadicalSATSolver(const CadicalSATSolverOptions &options)
    : solver(std::make_unique<CaDiCaL::Solver>()) {
  bool known = solver->configure(getConfigurationName(options.configuration));
  assert(known && "CaDiCaL lacks a configuration of the options");
  (void)known;
  solver->set("seed", std::max(options.seed, 0));
  // CaDiCaL prints some findings (a falsified clause, say) on stdout.
  solver->set("quiet", 1);
}

void CadicalSATSolver::add(int literal) {
  discardModel();
  if (literal != 0) {
    declare(literal);
    clause.push_back(literal);
    return;
  }
  for (int element : clause)
    solver->add(element);
  solver->add(0);
  clause.clear();
}

void CadicalSATSolver::addClause(ArrayRef<int> literals) {
  // With a clause open the literals join it, as `add` would do.
  if (!clause.empty())
    return IncrementalSATSolver::addClause(literals);
  discardModel();
  // A 0 inside `literals` closes the clause there, as it does through `add`.
  for (int literal : literals) {
    if (literal != 0)
      declare(literal);
    solver->add(literal);
  }
  solver->add(0);
}

void CadicalSATSolver::assume(int literal) {
  discardModel();
  if (literal != 0)
    assumptions.push_back(literal);
}

int CadicalSATSolver::solve() {
  llvm::SmallVector<int, 12> current = std::move(assumptions);
  assumptions.clear();
  return solve(ArrayRef<int>(current));
}

int CadicalSATSolver::solve(ArrayRef<int> assumptionLiterals) {
  discardModel();
  for (int literal : assumptionLiterals) {
    declare(literal);
    solver->assume(literal);
  }
  if (conflictLimit >= 0)
    solver->limit("conflicts", conflictLimit);
  conflictLimit = -1;
  int result = solver->solve();
  if (result == kSatisfiable)
    numModelVariables = solver->vars();
  return result;
}

int CadicalSATSolver::val(int literal) const {
  // One comparison rejects 0, negative literals, variables CaDiCaL has not
  // seen and the absence of a model.
  if (static_cast<unsigned>(literal) - 1 >= numModelVariables)
    return 0;
  // CaDiCaL answers `literal` if it is true and `-literal` if it is false.
  return solver->val(literal);
}

void CadicalSATSolver::setConflictLimit(int limit) { conflictLimit = limit; }

void CadicalSATSolver::reserveVars(int newMaxVariable) {
  if (maxVariable < newMaxVariable)
    maxVariable = newMaxVariable;
}

int CadicalSATSolver::newVar() { return ++maxVariable; }
#endif

std::unique_ptr<IncrementalSATSolver>
korvi::createCadicalSATSolver(const CadicalSATSolverOptions &options) {
#ifdef KORVI_HAVE_CADICAL
  return std::make_unique<CadicalSATSolver>(options);
#else
  (void)options;
  return nullptr;
#endif
}
