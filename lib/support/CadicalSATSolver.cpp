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
#include "llvm/ADT/BitVector.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/ErrorHandling.h"

#include <cadical.hpp>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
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
///
/// The solver is its own CaDiCaL terminator, connected while a terminate
/// callback or a time limit is set, and its own learner, connected while a
/// learn callback is set.
class CadicalSATSolver final : public IncrementalSATSolver,
                               CaDiCaL::Terminator,
                               CaDiCaL::Learner {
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
  bool failed(int literal) const override;
  void setTerminateCallback(std::function<bool()> terminate) override;
  void setLearnCallback(int maxLength,
                        std::function<void(ArrayRef<int>)> learn) override;
  void setTimeLimit(std::optional<double> seconds) override;
  llvm::StringRef getBackendName() const override { return backendName; }

private:
  using Clock = std::chrono::steady_clock;

  /// Forgets the answer of the last solve.
  void discardModel() {
    numModelVariables = 0;
    unsatisfiable = false;
  }

  /// Connects this terminator exactly while something may stop a solve.
  void updateTerminator();

  // CaDiCaL::Terminator
  bool terminate() override;
  // CaDiCaL::Learner
  bool learning(int size) override;
  void learn(int literal) override;

  /// Declares the variable of `literal` (a nonzero literal) and records that
  /// a clause or an assumption uses it.
  void declare(int literal) {
    assert(literal != 0 && literal != INT_MIN && "not a literal");
    unsigned variable = std::abs(literal);
    reserveVars(variable);
    if (used.size() <= variable)
      used.resize(std::max(variable + 1, 2 * used.size()));
    used.set(variable);
  }

  /// Owned through a pointer because CaDiCaL reads the model through
  /// non-const operations.
  std::unique_ptr<CaDiCaL::Solver> solver;
  /// Assumptions collected by `assume` for the next `solve()`.
  llvm::SmallVector<int, 12> assumptions;
  /// Literals of the clause under construction, not yet given to CaDiCaL.
  llvm::SmallVector<int, 12> clause;
  int maxVariable = 0;
  /// The variables that a clause or an assumption uses, indexed by number.
  /// CaDiCaL gives every variable up to the largest one a value, but the
  /// others are in no constraint, so they get none here, as with Z3.
  llvm::BitVector used;
  /// The variables the current model covers: those CaDiCaL knew at the last
  /// solve if it was satisfiable and nothing changed since, else none.
  unsigned numModelVariables = 0;
  /// The conflict limit of the next solve; negative for none.
  int conflictLimit = -1;
  /// The last solve answered `kUnsatisfiable` and nothing changed since, so
  /// CaDiCaL can tell its failed assumptions.
  bool unsatisfiable = false;

  std::function<bool()> terminateCallback;
  /// The time each solve may take, and when the current one must stop.
  std::optional<Clock::duration> timeLimit;
  Clock::time_point deadline;

  std::function<void(ArrayRef<int>)> learnCallback;
  int maxLearntLength = 0;
  /// The literals of the learnt clause CaDiCaL is handing over.
  llvm::SmallVector<int, 12> learntClause;

  /// "CaDiCaL " followed by the version of the library linked in.
  std::string backendName;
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
    : solver(std::make_unique<CaDiCaL::Solver>()),
      backendName(
          ("CaDiCaL " + llvm::Twine(CaDiCaL::Solver::version())).str()) {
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
  if (timeLimit)
    deadline = Clock::now() + *timeLimit;
  int result = solver->solve();
  if (result == kSatisfiable)
    numModelVariables = solver->vars();
  unsatisfiable = result == kUnsatisfiable;
  return result;
}

bool CadicalSATSolver::failed(int literal) const {
  // CaDiCaL answers only in its unsatisfiable state, and only for variables
  // it knows.
  if (!unsatisfiable || literal == 0 || literal == INT_MIN ||
      std::abs(literal) > solver->vars())
    return false;
  return solver->failed(literal);
}

void CadicalSATSolver::setTerminateCallback(std::function<bool()> terminate) {
  terminateCallback = std::move(terminate);
  updateTerminator();
}

void CadicalSATSolver::setTimeLimit(std::optional<double> seconds) {
  if (seconds)
    timeLimit = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(*seconds, 0.0)));
  else
    timeLimit.reset();
  updateTerminator();
}

void CadicalSATSolver::updateTerminator() {
  if (terminateCallback || timeLimit)
    solver->connect_terminator(this);
  else
    solver->disconnect_terminator();
}

bool CadicalSATSolver::terminate() {
  if (timeLimit && Clock::now() >= deadline)
    return true;
  return terminateCallback && terminateCallback();
}

void CadicalSATSolver::setLearnCallback(
    int maxLength, std::function<void(ArrayRef<int>)> learn) {
  learnCallback = std::move(learn);
  maxLearntLength = maxLength;
  if (learnCallback)
    solver->connect_learner(this);
  else
    solver->disconnect_learner();
}

bool CadicalSATSolver::learning(int size) { return size <= maxLearntLength; }

void CadicalSATSolver::learn(int literal) {
  if (literal != 0) {
    learntClause.push_back(literal);
    return;
  }
  learnCallback(learntClause);
  learntClause.clear();
}

int CadicalSATSolver::val(int literal) const {
  // One comparison rejects 0, negative literals, variables CaDiCaL has not
  // seen and the absence of a model.
  if (static_cast<unsigned>(literal) - 1 >= numModelVariables ||
      !used.test(literal))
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
