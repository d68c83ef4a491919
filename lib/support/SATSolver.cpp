//===- SATSolver.cpp - CNF encodings and the incremental SAT solver -------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/SATSolver.h"

#include "llvm/ADT/SmallVector.h"

#include <climits>

using namespace korvi;
using llvm::ArrayRef;

//===----------------------------------------------------------------------===//
// Clause encodings
//===----------------------------------------------------------------------===//

void korvi::addAndClauses(int out, ArrayRef<int> inputs,
                          ClauseCallback addClause) {
  // `out` implies every input, one binary clause each.
  for (int input : inputs) {
    int clause[] = {-out, input};
    addClause(clause);
  }
  // The converse: with all inputs true, `out` must be true. Without inputs this clause is just
  // `out`, so the empty conjunction is true.
  llvm::SmallVector<int, 12> longClause;
  longClause.reserve(inputs.size() + 1);
  for (int input : inputs)
    longClause.push_back(-input);
  longClause.push_back(out);
  addClause(longClause);
}

// The dual of `addAndClauses`: each true input forces `out`, and the long clause demands a true
// input whenever `out` holds. Without inputs it shrinks to `-out`, so the empty disjunction is
// false.
void korvi::addOrClauses(int out, ArrayRef<int> inputs,
                         ClauseCallback addClause) {
  for (int input : inputs) {
    int clause[] = {-input, out};
    addClause(clause);
  }
  llvm::SmallVector<int, 12> longClause;
  longClause.reserve(inputs.size() + 1);
  longClause.push_back(-out);
  longClause.append(inputs.begin(), inputs.end());
  addClause(longClause);
}

void korvi::addXorClauses(int out, int lhs, int rhs, ClauseCallback addClause) {
  // Of the eight assignments to the three variables, four violate out = lhs ^ rhs, and each clause
  // rules out one of them. The first, for example, forbids all three being true.
  int clauses[4][3] = {
      {-lhs, -rhs, -out}, {lhs, rhs, -out}, {lhs, -rhs, out}, {-lhs, rhs, out}};
  for (auto &clause : clauses)
    addClause(clause);
}

void korvi::addParityClauses(int out, ArrayRef<int> inputs,
                             ClauseCallback addClause, NewVarCallback newVar) {
  // The parity of no inputs is false.
  if (inputs.empty()) {
    int clause[] = {-out};
    addClause(clause);
    return;
  }
  // A single input needs its own equivalence with `out`: the loop below would not run and would
  // leave `out` unconstrained.
  if (inputs.size() == 1) {
    int first[] = {-out, inputs[0]};
    addClause(first);
    int second[] = {out, -inputs[0]};
    addClause(second);
    return;
  }
  int accumulator = inputs[0];
  for (size_t k = 1, e = inputs.size(); k != e; ++k) {
    // The last link writes to `out` itself, so n inputs take n - 2 fresh variables. Inputs a, b, c
    // become t = a ^ b and out = t ^ c.
    int result = k + 1 == e ? out : newVar();
    addXorClauses(result, accumulator, inputs[k], addClause);
    accumulator = result;
  }
}

// A sequential counter: n literals cost n - 1 fresh variables and 3n - 4 clauses, where a pairwise
// encoding grows quadratically. Fewer than two literals need no clause.
void korvi::addAtMostOneClauses(ArrayRef<int> literals,
                                ClauseCallback addClause,
                                NewVarCallback newVar) {
  size_t n = literals.size();
  if (n < 2)
    return;
  // s_i is true when one of x_0 .. x_i is.
  llvm::SmallVector<int, 8> counters;
  counters.reserve(n - 1);
  for (size_t i = 0; i + 1 < n; ++i)
    counters.push_back(newVar());

  auto emit = [&](int first, int second) {
    int clause[] = {first, second};
    addClause(clause);
  };
  // For three literals the clauses are x0 -> s0, x1 -> s1, s0 -> s1, s0 -> -x1 and s1 -> -x2. The
  // implications run one way only: a counter may be true with no literal set, which does not
  // restrict the literals beyond the at-most-one rule.
  emit(-literals[0], counters[0]);
  for (size_t i = 0; i + 2 < n; ++i) {
    emit(-literals[i + 1], counters[i + 1]);
    emit(-counters[i], counters[i + 1]);
    emit(-counters[i], -literals[i + 1]);
  }
  emit(-counters[n - 2], -literals[n - 1]);
}

void korvi::addExactlyOneClauses(ArrayRef<int> literals,
                                 ClauseCallback addClause,
                                 NewVarCallback newVar) {
  // This clause gives the "at least one" half. For an empty list it is the empty clause, which
  // nothing satisfies.
  addClause(literals);
  addAtMostOneClauses(literals, addClause, newVar);
}

//===----------------------------------------------------------------------===//
// IncrementalSATSolver
//===----------------------------------------------------------------------===//

IncrementalSATSolver::~IncrementalSATSolver() = default;

// The base ignores the limit without telling the caller.
void IncrementalSATSolver::setConflictLimit(int) {}

// Literals go to `add` one at a time and a 0 closes the clause, so 0 can't serve as a literal.
void IncrementalSATSolver::addClause(ArrayRef<int> clause) {
  for (int literal : clause)
    add(literal);
  add(0);
}

// This default looks at nothing, so its false says nothing about which assumptions caused a
// conflict.
bool IncrementalSATSolver::failed(int) const { return false; }

void IncrementalSATSolver::setTerminateCallback(std::function<bool()>) {}

void IncrementalSATSolver::setLearnCallback(
    int, std::function<void(ArrayRef<int>)>) {}

void IncrementalSATSolver::setTimeLimit(std::optional<double>) {}

SATSolverStatistics IncrementalSATSolver::getStatistics() const { return {}; }

// Literals are signed ints, so INT_MAX is the highest variable one can name: in effect no limit.
int IncrementalSATSolver::getVariableLimit() const { return INT_MAX; }

llvm::StringRef IncrementalSATSolver::getBackendName() const { return ""; }

//===----------------------------------------------------------------------===//
// Factories
//===----------------------------------------------------------------------===//

std::unique_ptr<IncrementalSATSolver> korvi::createDefaultSATSolver() {
  // Z3 is tried only when no CaDiCaL solver can be created; the result is null when that fails
  // too.
  if (auto cadical = createCadicalSATSolver(CadicalSATSolverOptions()))
    return cadical;
  return createZ3SATSolver();
}

bool korvi::hasIncrementalSATSolverBackend() {
  // Creating a Z3 solver checks that LLVM's SMT interface reaches Z3.
  if (createZ3SATSolver())
    return true;
  // The solvers made here serve only as probes and are destroyed at once.
  return createCadicalSATSolver(CadicalSATSolverOptions()) != nullptr;
}
