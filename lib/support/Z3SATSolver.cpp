//===- Z3SATSolver.cpp - The incremental SAT solver on Z3 -----------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Config.h"
#include "korvi/support/SATSolver.h"

#ifdef KORVI_HAVE_Z3
#include "llvm/ADT/APSInt.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/SMTAPI.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#endif

using namespace korvi;
using llvm::ArrayRef;

#ifdef KORVI_HAVE_Z3
namespace {
/// A solver on Z3 through LLVM's SMT interface. Each variable is a Boolean
/// constant "v<N>", made when a clause or an assumption first uses it, so
/// that declared but unused variables cost Z3 nothing; clauses are asserted
/// permanently when closed, and each solve asserts its assumptions in a
/// pushed scope that stays open, keeping the model readable, until the next
/// change pops it.
class Z3SATSolver : public IncrementalSATSolver {
public:
  Z3SATSolver() : solver(llvm::CreateZ3Solver()) {
    // Relevancy propagation helps Z3 with rich terms, not with clauses, and
    // it spends time on a long clause's tree of ORs: a 16,384-literal clause
    // was read and solved in 720 ms with it and in 129 ms without, and no
    // file got slower (bench/z3-relevancy.py compares the settings file by
    // file).
    solver->setUnsignedParam("relevancy", 0);
  }
  ~Z3SATSolver() override { closeSolveScope(); }

  void add(int literal) override;
  void assume(int literal) override;
  int solve() override;
  int solve(ArrayRef<int> assumptions) override;
  int val(int literal) const override;
  void reserveVars(int maxVariable) override;
  int newVar() override;
  bool failed(int literal) const override;
  void setTimeLimit(std::optional<double> seconds) override;
  SATSolverStatistics getStatistics() const override;
  int getVariableLimit() const override { return kVariableLimit; }
  llvm::StringRef getBackendName() const override;

private:
  /// The table of constants holds a slot for every variable up to the largest
  /// one used; this bounds it to 32 MiB.
  static constexpr int kVariableLimit = 1 << 22;

  /// Pops the scope of the last solve, if open, discarding its answer.
  void closeSolveScope();
  /// Returns the constant of `variable`, making it on first use.
  llvm::SMTExprRef getVariableExpr(int variable);
  /// Returns the expression of `literal`, declaring its variable if needed.
  llvm::SMTExprRef getLiteralExpr(int literal);

  llvm::SMTSolverRef solver;
  /// The constant of variable k is entry k - 1, or null until a clause or an
  /// assumption uses the variable.
  llvm::SmallVector<llvm::SMTExprRef, 6> variables;
  /// Assumptions collected by `assume` for the next `solve()`.
  llvm::SmallVector<int, 12> assumptions;
  /// Literals of the clause under construction.
  llvm::SmallVector<int, 12> clause;
  /// The assumptions of the last solve, sorted, once it answered
  /// `kUnsatisfiable`: all of them are reported as failed.
  llvm::SmallVector<int, 12> failedAssumptions;
  int maxVariable = 0;
  int lastResult = kUnknown;
  bool inSolveScope = false;
  /// Whether the time limit is 0: Z3's timeout counts whole milliseconds and
  /// its timer may fire only after a quick search has answered, so such a
  /// solve answers `kUnknown` without searching.
  bool hasNoTime = false;
};

/// Z3's "timeout" parameter, in milliseconds, for a time limit; Z3 reads its
/// largest value as no limit.
unsigned getZ3Timeout(std::optional<double> seconds) {
  constexpr unsigned kNoTimeout = std::numeric_limits<unsigned>::max();
  if (!seconds)
    return kNoTimeout;
  // Whole milliseconds, rounded up, and at least one.
  double milliseconds = std::ceil(std::max(*seconds, 0.0) * 1000);
  return milliseconds >= kNoTimeout ? kNoTimeout - 1
                                    : std::max(1u, unsigned(milliseconds));
}
} // namespace

void Z3SATSolver::closeSolveScope() {
  if (!inSolveScope)
    return;
  solver->pop(1);
  inSolveScope = false;
  lastResult = kUnknown;
  failedAssumptions.clear();
}

llvm::SMTExprRef Z3SATSolver::getVariableExpr(int variable) {
  assert(variable >= 1 && variable <= kVariableLimit && "not a variable");
  reserveVars(variable);
  if (variables.size() < static_cast<size_t>(variable))
    variables.resize(variable, nullptr);
  llvm::SMTExprRef &expr = variables[variable - 1];
  if (!expr) {
    llvm::SmallString<16> name;
    ("v" + llvm::Twine(variable)).toVector(name);
    expr = solver->mkSymbol(name.c_str(), solver->getBoolSort());
  }
  return expr;
}

llvm::SMTExprRef Z3SATSolver::getLiteralExpr(int literal) {
  assert(literal != 0 && literal != INT_MIN && "not a literal");
  llvm::SMTExprRef expr = getVariableExpr(std::abs(literal));
  return literal < 0 ? solver->mkNot(expr) : expr;
}

void Z3SATSolver::add(int literal) {
  closeSolveScope();
  if (literal != 0) {
    assert(literal != INT_MIN && "not a literal");
    reserveVars(std::abs(literal));
    clause.push_back(literal);
    return;
  }
  // The disjunction is a balanced tree of two-operand ORs over the literals in
  // their order. Z3 spends time and memory quadratic in the length of a
  // left-nested chain of ORs (through its own C++ API as through LLVM's SMT
  // layer): a chain of 16,384 literals took seconds and one of 100,000 ran out
  // of memory, while the tree stays linear.
  llvm::SmallVector<llvm::SMTExprRef, 12> terms;
  terms.reserve(clause.size());
  for (int element : clause)
    terms.push_back(getLiteralExpr(element));
  if (terms.empty())
    terms.push_back(solver->mkBoolean(false));
  while (terms.size() > 1) {
    size_t numPairs = terms.size() / 2;
    for (size_t i = 0; i < numPairs; ++i)
      terms[i] = solver->mkOr(terms[2 * i], terms[2 * i + 1]);
    if (terms.size() % 2)
      terms[numPairs++] = terms.back();
    terms.truncate(numPairs);
  }
  solver->addConstraint(terms.front());
  clause.clear();
}

void Z3SATSolver::assume(int literal) {
  closeSolveScope();
  if (literal != 0)
    assumptions.push_back(literal);
}

int Z3SATSolver::solve() {
  llvm::SmallVector<int, 12> current = std::move(assumptions);
  assumptions.clear();
  return solve(ArrayRef<int>(current));
}

int Z3SATSolver::solve(ArrayRef<int> assumptionLiterals) {
  closeSolveScope();
  solver->push();
  inSolveScope = true;
  for (int literal : assumptionLiterals)
    solver->addConstraint(getLiteralExpr(literal));
  std::optional<bool> answer;
  if (!hasNoTime)
    answer = solver->check();
  if (!answer)
    lastResult = kUnknown;
  else
    lastResult = *answer ? kSatisfiable : kUnsatisfiable;
  if (lastResult == kUnsatisfiable) {
    failedAssumptions.assign(assumptionLiterals.begin(),
                             assumptionLiterals.end());
    llvm::sort(failedAssumptions);
  }
  return lastResult;
}

bool Z3SATSolver::failed(int literal) const {
  return std::binary_search(failedAssumptions.begin(), failedAssumptions.end(),
                            literal);
}

void Z3SATSolver::setTimeLimit(std::optional<double> seconds) {
  hasNoTime = seconds && *seconds <= 0;
  solver->setUnsignedParam("timeout", getZ3Timeout(seconds));
}

SATSolverStatistics Z3SATSolver::getStatistics() const {
  // LLVM's interface reads a counter only by a name it must already hold, so
  // the counters are taken from the printed form, one "name: value" a line.
  // Z3 counts across its checks and prints only the counters that moved.
  std::string text;
  llvm::raw_string_ostream os(text);
  solver->getStatistics()->print(os);
  SATSolverStatistics statistics{0, 0, 0};
  llvm::SmallVector<llvm::StringRef> lines;
  llvm::StringRef(text).split(lines, '\n');
  for (llvm::StringRef line : lines) {
    auto [name, value] = line.split(':');
    uint64_t number;
    if (value.trim().getAsInteger(10, number))
      continue;
    name = name.trim();
    if (name == "conflicts")
      statistics.conflicts = number;
    else if (name == "decisions")
      statistics.decisions = number;
    else if (name == "propagations")
      statistics.propagations = number;
  }
  return statistics;
}

llvm::StringRef Z3SATSolver::getBackendName() const {
  return KORVI_Z3_BACKEND_NAME;
}

int Z3SATSolver::val(int literal) const {
  // A variable without a constant is in no clause or assumption, so the
  // model does not mention it.
  if (literal < 1 || lastResult != kSatisfiable ||
      static_cast<size_t>(literal) > variables.size() ||
      !variables[literal - 1])
    return 0;
  llvm::APSInt value(llvm::APInt(1, 0), /*isUnsigned=*/true);
  if (!solver->getInterpretation(variables[literal - 1], value))
    return 0;
  return llvm::APSInt::compareValues(value, llvm::APSInt::get(0)) != 0
             ? literal
             : -literal;
}

void Z3SATSolver::reserveVars(int newMaxVariable) {
  assert(newMaxVariable <= kVariableLimit && "too many variables");
  if (maxVariable < newMaxVariable)
    maxVariable = newMaxVariable;
}

int Z3SATSolver::newVar() {
  assert(maxVariable < kVariableLimit && "too many variables");
  return ++maxVariable;
}

#endif

std::unique_ptr<IncrementalSATSolver> korvi::createZ3SATSolver() {
#ifdef KORVI_HAVE_Z3
  return std::make_unique<Z3SATSolver>();
#else
  return nullptr;
#endif
}
