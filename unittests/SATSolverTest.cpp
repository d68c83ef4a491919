//===- SATSolverTest.cpp - CNF encodings and the SAT solver tests ---------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/SATSolver.h"
#include "korvi/support/Config.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/raw_ostream.h"

#include "gtest/gtest.h"

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace korvi;

namespace {

using Clause = std::vector<int>;

/// Records the clauses and variable requests of an encoder in one log, so
/// that their interleaving is visible: a clause as its literals joined by
/// spaces, a request as "new N". Fresh variables count up from `nextVar`.
struct EncoderLog {
  explicit EncoderLog(int nextVar) : nextVar(nextVar) {}

  void clause(llvm::ArrayRef<int> literals) {
    std::string text;
    llvm::raw_string_ostream os(text);
    llvm::interleave(literals, os, " ");
    events.push_back(text);
  }
  int newVar() {
    events.push_back("new " + std::to_string(nextVar));
    return nextVar++;
  }
  std::function<void(llvm::ArrayRef<int>)> clauseCallback() {
    return [this](llvm::ArrayRef<int> literals) { clause(literals); };
  }
  std::function<int()> varCallback() {
    return [this] { return newVar(); };
  }

  int nextVar;
  std::vector<std::string> events;
};

struct EncoderCase {
  const char *name;
  /// The first variable the log hands out.
  int firstFreshVar;
  std::function<void(EncoderLog &)> encode;
  std::vector<std::string> expected;
};

TEST(SATEncodingTest, EmitsClausesAndRequestsInOrder) {
  const EncoderCase cases[] = {
      {"and",
       4,
       [](EncoderLog &log) { addAndClauses(3, {1, 2}, log.clauseCallback()); },
       {"-3 1", "-3 2", "-1 -2 3"}},
      {"or",
       4,
       [](EncoderLog &log) { addOrClauses(3, {1, 2}, log.clauseCallback()); },
       {"-1 3", "-2 3", "-3 1 2"}},
      {"and over a negative input",
       4,
       [](EncoderLog &log) { addAndClauses(3, {-1}, log.clauseCallback()); },
       {"-3 -1", "1 3"}},
      {"and of nothing",
       8,
       [](EncoderLog &log) { addAndClauses(7, {}, log.clauseCallback()); },
       {"7"}},
      {"or of nothing",
       8,
       [](EncoderLog &log) { addOrClauses(7, {}, log.clauseCallback()); },
       {"-7"}},
      {"xor",
       4,
       [](EncoderLog &log) { addXorClauses(3, 1, 2, log.clauseCallback()); },
       {"-1 -2 -3", "1 2 -3", "1 -2 3", "-1 2 3"}},
      {"parity of three",
       5,
       [](EncoderLog &log) {
         addParityClauses(4, {1, 2, 3}, log.clauseCallback(),
                          log.varCallback());
       },
       {"new 5", "-1 -2 -5", "1 2 -5", "1 -2 5", "-1 2 5", "-5 -3 -4", "5 3 -4",
        "5 -3 4", "-5 3 4"}},
      {"parity of four interleaves requests",
       5,
       [](EncoderLog &log) {
         addParityClauses(-9, {1, -2, 3, 4}, log.clauseCallback(),
                          log.varCallback());
       },
       {"new 5", "-1 2 -5", "1 -2 -5", "1 2 5", "-1 -2 5", "new 6", "-5 -3 -6",
        "5 3 -6", "5 -3 6", "-5 3 6", "-6 -4 9", "6 4 9", "6 -4 -9",
        "-6 4 -9"}},
      {"parity of two is xor",
       4,
       [](EncoderLog &log) {
         addParityClauses(3, {1, 2}, log.clauseCallback(), log.varCallback());
       },
       {"-1 -2 -3", "1 2 -3", "1 -2 3", "-1 2 3"}},
      {"parity of one",
       3,
       [](EncoderLog &log) {
         addParityClauses(2, {-1}, log.clauseCallback(), log.varCallback());
       },
       {"-2 -1", "2 1"}},
      {"parity of nothing is false",
       3,
       [](EncoderLog &log) {
         addParityClauses(2, {}, log.clauseCallback(), log.varCallback());
       },
       {"-2"}},
      {"at most one of nothing",
       1,
       [](EncoderLog &log) {
         addAtMostOneClauses({}, log.clauseCallback(), log.varCallback());
       },
       {}},
      {"at most one of one",
       2,
       [](EncoderLog &log) {
         addAtMostOneClauses({1}, log.clauseCallback(), log.varCallback());
       },
       {}},
      {"at most one of three",
       4,
       [](EncoderLog &log) {
         addAtMostOneClauses({1, 2, 3}, log.clauseCallback(),
                             log.varCallback());
       },
       {"new 4", "new 5", "-1 4", "-2 5", "-4 5", "-4 -2", "-5 -3"}},
      {"exactly one of two",
       3,
       [](EncoderLog &log) {
         addExactlyOneClauses({1, 2}, log.clauseCallback(), log.varCallback());
       },
       {"1 2", "new 3", "-1 3", "-3 -2"}},
      {"exactly one of one",
       5,
       [](EncoderLog &log) {
         addExactlyOneClauses({-4}, log.clauseCallback(), log.varCallback());
       },
       {"-4"}},
      {"exactly one of nothing is the empty clause",
       1,
       [](EncoderLog &log) {
         addExactlyOneClauses({}, log.clauseCallback(), log.varCallback());
       },
       {""}},
  };
  for (const EncoderCase &testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EncoderLog log(testCase.firstFreshVar);
    testCase.encode(log);
    EXPECT_EQ(log.events, testCase.expected);
  }
}

/// Whether `literal` is true when bit v - 1 of `assignment` is variable v.
bool isTrue(int literal, unsigned assignment) {
  bool value = (assignment >> (std::abs(literal) - 1)) & 1;
  return literal > 0 ? value : !value;
}

bool satisfies(const std::vector<Clause> &clauses, unsigned assignment) {
  return llvm::all_of(clauses, [&](const Clause &clause) {
    return llvm::any_of(
        clause, [&](int literal) { return isTrue(literal, assignment); });
  });
}

/// An encoder under brute force: `encode` writes the clauses of the
/// constraint on `out` and `inputs`, `holds` says whether an assignment of
/// those literals meets it, and `freshVars` is the number of auxiliary
/// variables expected for n inputs.
struct BruteForceCase {
  const char *name;
  unsigned maxInputs;
  std::function<void(int out, llvm::ArrayRef<int> inputs,
                     ClauseCallback addClause, NewVarCallback newVar)>
      encode;
  std::function<bool(bool out, llvm::ArrayRef<bool> inputs)> holds;
  std::function<unsigned(unsigned numInputs)> freshVars;
};

unsigned countTrue(llvm::ArrayRef<bool> values) {
  return llvm::count(values, true);
}

// For every input count up to six, several literal polarities, and every
// assignment of the inputs and the output, the clauses must be satisfiable
// by some assignment of the auxiliary variables exactly when the constraint
// holds.
TEST(SATEncodingTest, EncodesTheConstraintForEveryAssignment) {
  auto none = [](unsigned) { return 0u; };
  const BruteForceCase cases[] = {
      {"and", 6,
       [](int out, llvm::ArrayRef<int> inputs, ClauseCallback addClause,
          NewVarCallback) { addAndClauses(out, inputs, addClause); },
       [](bool out, llvm::ArrayRef<bool> inputs) {
         return out == (countTrue(inputs) == inputs.size());
       },
       none},
      {"or", 6,
       [](int out, llvm::ArrayRef<int> inputs, ClauseCallback addClause,
          NewVarCallback) { addOrClauses(out, inputs, addClause); },
       [](bool out, llvm::ArrayRef<bool> inputs) {
         return out == (countTrue(inputs) != 0);
       },
       none},
      {"xor", 2,
       [](int out, llvm::ArrayRef<int> inputs, ClauseCallback addClause,
          NewVarCallback) {
         if (inputs.size() == 2)
           addXorClauses(out, inputs[0], inputs[1], addClause);
       },
       [](bool out, llvm::ArrayRef<bool> inputs) {
         return inputs.size() != 2 || out == (inputs[0] != inputs[1]);
       },
       none},
      {"parity", 6,
       [](int out, llvm::ArrayRef<int> inputs, ClauseCallback addClause,
          NewVarCallback newVar) {
         addParityClauses(out, inputs, addClause, newVar);
       },
       [](bool out, llvm::ArrayRef<bool> inputs) {
         return out == (countTrue(inputs) % 2 == 1);
       },
       [](unsigned n) { return n < 2 ? 0 : n - 2; }},
      {"at most one", 6,
       [](int, llvm::ArrayRef<int> inputs, ClauseCallback addClause,
          NewVarCallback newVar) {
         addAtMostOneClauses(inputs, addClause, newVar);
       },
       [](bool, llvm::ArrayRef<bool> inputs) { return countTrue(inputs) <= 1; },
       [](unsigned n) { return n < 2 ? 0 : n - 1; }},
      {"exactly one", 6,
       [](int, llvm::ArrayRef<int> inputs, ClauseCallback addClause,
          NewVarCallback newVar) {
         addExactlyOneClauses(inputs, addClause, newVar);
       },
       [](bool, llvm::ArrayRef<bool> inputs) { return countTrue(inputs) == 1; },
       [](unsigned n) { return n < 2 ? 0 : n - 1; }},
  };

  for (const BruteForceCase &testCase : cases) {
    for (unsigned n = 0; n <= testCase.maxInputs; ++n) {
      // Input i is variable i + 1, negated where bit i of the mask is set;
      // the output is variable n + 1, of either polarity.
      for (unsigned signMask : {0u, 0x15u, 0x3fu}) {
        for (int outSign : {1, -1}) {
          SCOPED_TRACE(std::string(testCase.name) + " over " +
                       std::to_string(n) + " inputs, sign mask " +
                       std::to_string(signMask) + ", output sign " +
                       std::to_string(outSign));
          std::vector<int> inputs;
          for (unsigned i = 0; i < n; ++i)
            inputs.push_back((signMask >> i & 1) ? -int(i + 1) : int(i + 1));
          int out = outSign * int(n + 1);

          std::vector<Clause> clauses;
          int nextVar = n + 2;
          testCase.encode(
              out, inputs,
              [&](llvm::ArrayRef<int> clause) {
                clauses.emplace_back(clause.begin(), clause.end());
              },
              [&] { return nextVar++; });
          unsigned numFresh = nextVar - (n + 2);
          ASSERT_EQ(numFresh, testCase.freshVars(n));

          for (unsigned assignment = 0; assignment < (2u << n); ++assignment) {
            llvm::SmallVector<bool, 6> inputValues;
            for (int input : inputs)
              inputValues.push_back(isTrue(input, assignment));
            bool expected =
                testCase.holds(isTrue(out, assignment), inputValues);
            bool found = false;
            for (unsigned aux = 0; aux < (1u << numFresh) && !found; ++aux)
              found = satisfies(clauses, assignment | aux << (n + 1));
            ASSERT_EQ(found, expected) << "assignment " << assignment;
          }
        }
      }
    }
  }
}

constexpr int kSat = IncrementalSATSolver::kSatisfiable;
constexpr int kUnsat = IncrementalSATSolver::kUnsatisfiable;
constexpr int kUnknown = IncrementalSATSolver::kUnknown;

/// A backend under test: its name, how to make a fresh solver, and which of
/// the optional services it provides.
struct Backend {
  const char *name;
  std::function<std::unique_ptr<IncrementalSATSolver>()> create;
  /// The terminate callback can stop a solve.
  bool interruptible;
  /// The learn callback receives learnt clauses.
  bool reportsLearntClauses;
};

/// Every backend this build provides.
std::vector<Backend> getBackends() {
  std::vector<Backend> backends;
#ifdef KORVI_HAVE_Z3
  backends.push_back({"Z3", [] { return createZ3SATSolver(); }, false, false});
#endif
#ifdef KORVI_HAVE_CADICAL
  backends.push_back(
      {"Cadical",
       [] { return createCadicalSATSolver(CadicalSATSolverOptions()); }, true,
       true});
#endif
  return backends;
}

/// The contract of `IncrementalSATSolver`, run against each backend.
class SATSolverContractTest : public testing::TestWithParam<Backend> {
protected:
  std::unique_ptr<IncrementalSATSolver> create() const {
    return GetParam().create();
  }
};

/// Adds the clauses of `pigeons` pigeons in `holes` holes; pigeon p sits in
/// hole h when variable p * holes + h + 1 is true.
void addPigeonhole(IncrementalSATSolver &solver, int pigeons, int holes) {
  auto hole = [&](int pigeon, int h) { return pigeon * holes + h + 1; };
  for (int pigeon = 0; pigeon < pigeons; ++pigeon) {
    std::vector<int> somewhere;
    for (int h = 0; h < holes; ++h)
      somewhere.push_back(hole(pigeon, h));
    solver.addClause(somewhere);
  }
  for (int h = 0; h < holes; ++h)
    for (int p = 0; p < pigeons; ++p)
      for (int q = p + 1; q < pigeons; ++q)
        solver.addClause({-hole(p, h), -hole(q, h)});
}

/// Whether `solver`'s model satisfies every clause and assumption, reading
/// the variables that it leaves without a value as false.
bool modelSatisfies(const IncrementalSATSolver &solver,
                    const std::vector<Clause> &clauses) {
  return llvm::all_of(clauses, [&](const Clause &clause) {
    return llvm::any_of(clause, [&](int literal) {
      return (solver.val(std::abs(literal)) > 0) == (literal > 0);
    });
  });
}

TEST_P(SATSolverContractTest, FreshSolverIsSatisfiableWithNoVariables) {
  auto solver = create();
  EXPECT_EQ(solver->val(1), 0);
  EXPECT_EQ(solver->solve(), kSat);
  EXPECT_EQ(solver->val(1), 0);
}

TEST_P(SATSolverContractTest, ClausesArePermanent) {
  auto solver = create();
  solver->add(1);
  solver->add(0);
  EXPECT_EQ(solver->solve(), kSat);
  EXPECT_EQ(solver->val(1), 1);
  EXPECT_EQ(solver->val(-1), 0);
  solver->add(-1);
  solver->add(0);
  EXPECT_EQ(solver->solve(), kUnsat);
  EXPECT_EQ(solver->solve(), kUnsat);
}

TEST_P(SATSolverContractTest, ValOfANegativeLiteralIsZero) {
  auto solver = create();
  solver->addClause({-1});
  ASSERT_EQ(solver->solve(), kSat);
  EXPECT_EQ(solver->val(1), -1);
  EXPECT_EQ(solver->val(-1), 0);
  EXPECT_EQ(solver->val(0), 0);
  EXPECT_EQ(solver->val(2), 0);
}

TEST_P(SATSolverContractTest, EmptyClauseMakesEverySolveUnsatisfiable) {
  auto solver = create();
  solver->add(0);
  EXPECT_EQ(solver->solve(), kUnsat);
  solver->addClause({1, 2});
  EXPECT_EQ(solver->solve({1}), kUnsat);
  EXPECT_EQ(solver->solve(), kUnsat);
  EXPECT_EQ(solver->val(1), 0);

  auto throughAddClause = create();
  throughAddClause->addClause({});
  EXPECT_EQ(throughAddClause->solve(), kUnsat);
}

TEST_P(SATSolverContractTest, AssumptionsLastOneSolve) {
  auto solver = create();
  solver->addClause({1});
  solver->assume(-1);
  solver->assume(0); // Ignored.
  EXPECT_EQ(solver->solve(), kUnsat);
  EXPECT_EQ(solver->solve(), kSat);
  EXPECT_EQ(solver->val(1), 1);

  EXPECT_EQ(solver->solve({-1}), kUnsat);
  EXPECT_EQ(solver->solve(), kSat);

  // Explicit assumptions leave the collected ones for the next `solve()`.
  solver->assume(2);
  EXPECT_EQ(solver->solve({-2}), kSat);
  EXPECT_EQ(solver->val(2), -2);
  EXPECT_EQ(solver->solve(), kSat);
  EXPECT_EQ(solver->val(2), 2);
}

// Every change after a satisfiable solve discards the model.
TEST_P(SATSolverContractTest, AnyChangeDiscardsTheModel) {
  const std::pair<const char *, std::function<void(IncrementalSATSolver &)>>
      changes[] = {
          {"add of a literal", [](IncrementalSATSolver &s) { s.add(2); }},
          {"add of a terminator", [](IncrementalSATSolver &s) { s.add(0); }},
          {"addClause", [](IncrementalSATSolver &s) { s.addClause({1, 2}); }},
          {"assume", [](IncrementalSATSolver &s) { s.assume(1); }},
          {"assume of zero", [](IncrementalSATSolver &s) { s.assume(0); }},
          {"unsatisfiable solve",
           [](IncrementalSATSolver &s) { s.solve({-1}); }},
      };
  for (const auto &[name, change] : changes) {
    SCOPED_TRACE(name);
    auto solver = create();
    solver->addClause({1});
    ASSERT_EQ(solver->solve(), kSat);
    ASSERT_EQ(solver->val(1), 1);
    change(*solver);
    EXPECT_EQ(solver->val(1), 0);
  }
}

TEST_P(SATSolverContractTest, DeclaringVariablesKeepsTheModel) {
  auto solver = create();
  solver->addClause({1});
  ASSERT_EQ(solver->solve(), kSat);
  EXPECT_EQ(solver->newVar(), 2);
  solver->reserveVars(4);
  EXPECT_EQ(solver->val(1), 1);
  // The new variables are not in the model.
  EXPECT_EQ(solver->val(2), 0);
  EXPECT_EQ(solver->val(4), 0);
}

TEST_P(SATSolverContractTest, LiteralsAndReservationsDeclareVariables) {
  auto solver = create();
  solver->add(3);
  EXPECT_EQ(solver->newVar(), 4);
  solver->reserveVars(6);
  solver->reserveVars(2);
  EXPECT_EQ(solver->newVar(), 7);
  // The open clause [3] is closed and kept.
  solver->add(0);
  solver->assume(-9);
  ASSERT_EQ(solver->solve(), kSat);
  EXPECT_EQ(solver->val(3), 3);
  EXPECT_EQ(solver->val(9), -9);
  EXPECT_EQ(solver->newVar(), 10);

  auto reserved = create();
  reserved->reserveVars(5);
  EXPECT_EQ(reserved->newVar(), 6);
  reserved->addClause({-12, 3});
  EXPECT_EQ(reserved->newVar(), 13);
}

// A clause left open does not take part in a solve, and later literals, even
// through `addClause`, extend it.
TEST_P(SATSolverContractTest, AnOpenClauseWaitsForItsTerminator) {
  auto solver = create();
  solver->addClause({1});
  solver->add(-1);
  ASSERT_EQ(solver->solve(), kSat);
  EXPECT_EQ(solver->val(1), 1);
  solver->addClause({2});
  // The clause [-1, 2] is closed now.
  ASSERT_EQ(solver->solve({-2}), kUnsat);
  ASSERT_EQ(solver->solve(), kSat);
  EXPECT_EQ(solver->val(2), 2);

  // A 0 inside the array closes the clause there.
  auto split = create();
  split->addClause({1, 0, -1});
  EXPECT_EQ(split->solve(), kUnsat);
}

// Clauses far longer than the inline room of the literal lists.
TEST_P(SATSolverContractTest, LongClauses) {
  constexpr int kLength = 20000;
  auto solver = create();
  Clause clause;
  for (int v = 1; v <= kLength; ++v)
    clause.push_back(v % 3 ? v : -v);
  solver->addClause(clause);
  // Everything but the last literal is made false.
  std::vector<int> assumptions;
  for (int literal : llvm::ArrayRef(clause).drop_back())
    assumptions.push_back(-literal);
  ASSERT_EQ(solver->solve(assumptions), kSat);
  EXPECT_EQ(solver->val(kLength), clause.back());
  assumptions.push_back(-clause.back());
  EXPECT_EQ(solver->solve(assumptions), kUnsat);
}

// The encoders feed a solver directly: exactly one of five literals has
// exactly five models over those literals, and a parity chain computes the
// parity of whatever its inputs are assumed to be.
TEST_P(SATSolverContractTest, EncodersDriveTheSolver) {
  auto solver = create();
  solver->reserveVars(5);
  std::vector<int> literals = {1, 2, 3, 4, 5};
  auto addClause = [&](llvm::ArrayRef<int> clause) {
    solver->addClause(clause);
  };
  auto newVar = [&] { return solver->newVar(); };
  addExactlyOneClauses(literals, addClause, newVar);
  int models = 0;
  while (solver->solve() == kSat) {
    ++models;
    std::vector<int> blocking;
    for (int literal : literals)
      blocking.push_back(-solver->val(literal));
    EXPECT_EQ(llvm::count_if(blocking, [](int l) { return l < 0; }), 1);
    solver->addClause(blocking);
    ASSERT_LE(models, 5);
  }
  EXPECT_EQ(models, 5);

  auto parity = create();
  parity->reserveVars(6);
  addParityClauses(
      6, {1, -2, 3, 4, 5},
      [&](llvm::ArrayRef<int> clause) { parity->addClause(clause); },
      [&] { return parity->newVar(); });
  for (unsigned inputs = 0; inputs < 32; ++inputs) {
    std::vector<int> assumptions;
    bool odd = false;
    for (int v = 1; v <= 5; ++v) {
      bool value = inputs >> (v - 1) & 1;
      assumptions.push_back(value ? v : -v);
      odd ^= v == 2 ? !value : value;
    }
    ASSERT_EQ(parity->solve(assumptions), kSat);
    EXPECT_EQ(parity->val(6), odd ? 6 : -6) << "inputs " << inputs;
  }
}

// Many solves under changing assumptions on one random formula agree with
// brute force, and every model satisfies the clauses and the assumptions.
TEST_P(SATSolverContractTest, IncrementalSolvesAgreeWithBruteForce) {
  constexpr int kVars = 12;
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> variable(1, kVars), coin(0, 1);
  auto randomLiteral = [&] {
    int v = variable(random);
    return coin(random) ? v : -v;
  };

  auto solver = create();
  std::vector<Clause> clauses;
  for (int i = 0; i < 40; ++i) {
    clauses.push_back({randomLiteral(), randomLiteral(), randomLiteral()});
    solver->addClause(clauses.back());
  }
  for (int round = 0; round < 60; ++round) {
    std::vector<int> assumptions;
    for (int i = 0, e = 1 + round % 5; i < e; ++i)
      assumptions.push_back(randomLiteral());
    bool useCollected = round % 2;
    if (useCollected)
      for (int literal : assumptions)
        solver->assume(literal);

    std::vector<Clause> constrained = clauses;
    for (int literal : assumptions)
      constrained.push_back({literal});
    bool expected = false;
    for (unsigned a = 0; a < (1u << kVars) && !expected; ++a)
      expected = satisfies(constrained, a);

    int result = useCollected ? solver->solve() : solver->solve(assumptions);
    ASSERT_EQ(result, expected ? kSat : kUnsat) << "round " << round;
    if (expected) {
      EXPECT_TRUE(modelSatisfies(*solver, constrained)) << "round " << round;
    }
  }
}

// The failed assumptions of an unsatisfiable solve are assumptions of that
// solve and form a core, which is checked by solving under it alone; they are
// gone after any change.
TEST_P(SATSolverContractTest, FailedAssumptionsFormACore) {
  constexpr int kVars = 30;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> variable(1, kVars), coin(0, 1);
  auto randomLiteral = [&] {
    int v = variable(random);
    return coin(random) ? v : -v;
  };
  auto solver = create();
  int numCores = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    solver->addClause({randomLiteral(), randomLiteral(), randomLiteral()});
    std::vector<int> assumptions;
    for (int i = 0; i < 8; ++i)
      assumptions.push_back(randomLiteral());
    int result = solver->solve(assumptions);
    ASSERT_NE(result, kUnknown);
    std::vector<int> core;
    for (int literal = -kVars - 1; literal <= kVars + 1; ++literal) {
      if (literal != 0 && solver->failed(literal)) {
        EXPECT_TRUE(llvm::is_contained(assumptions, literal)) << literal;
        core.push_back(literal);
      }
    }
    if (result == kSat) {
      EXPECT_TRUE(core.empty());
      continue;
    }
    ++numCores;
    EXPECT_EQ(solver->solve(core), kUnsat);
    // The solve under the core replaced the answer; a change discards it.
    solver->assume(1);
    for (int literal : core)
      EXPECT_FALSE(solver->failed(literal)) << literal;
    solver->solve();
  }
  EXPECT_GT(numCores, 0);

  // Contradicting assumptions make a core on their own.
  auto fresh = create();
  fresh->addClause({1, 2});
  EXPECT_EQ(fresh->solve({3, -3}), kUnsat);
  EXPECT_EQ(
      fresh->solve({fresh->failed(3) ? 3 : 1, fresh->failed(-3) ? -3 : 1}),
      kUnsat);
  EXPECT_FALSE(fresh->failed(4));
  EXPECT_FALSE(fresh->failed(100));
}

// A terminate callback that asks to stop makes the solve answer unknown where
// the backend can interrupt its search; a time limit bounds every backend.
TEST_P(SATSolverContractTest, TerminationAndTimeLimits) {
  auto solver = create();
  // Ten pigeons in nine holes keep any of the backends busy for long.
  addPigeonhole(*solver, 10, 9);
  int calls = 0;
  solver->setTerminateCallback([&] {
    ++calls;
    return true;
  });
  if (GetParam().interruptible) {
    EXPECT_EQ(solver->solve(), kUnknown);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(solver->val(1), 0);
    EXPECT_FALSE(solver->failed(1));
  }
  solver->setTerminateCallback({});

  solver->setTimeLimit(0.05);
  EXPECT_EQ(solver->solve(), kUnknown);
  // The limit holds for every solve until it is lifted.
  EXPECT_EQ(solver->solve(), kUnknown);
  solver->setTimeLimit(std::nullopt);
  solver->addClause({});
  EXPECT_EQ(solver->solve(), kUnsat);

  // Without a callback or a limit nothing stops a solve.
  auto other = create();
  addPigeonhole(*other, 6, 5);
  other->setTerminateCallback([] { return true; });
  other->setTerminateCallback({});
  EXPECT_EQ(other->solve(), kUnsat);
}

// Z3's timer counts whole milliseconds and may fire only after a quick search
// has answered; a limit of 0 answers unknown without searching.
TEST(Z3SATSolverTest, ZeroTimeLimitAnswersUnknown) {
  std::unique_ptr<IncrementalSATSolver> solver = createZ3SATSolver();
  if (!solver)
    GTEST_SKIP() << "built without the Z3 backend";
  solver->addClause({1, 2});
  solver->setTimeLimit(0);
  EXPECT_EQ(solver->solve(), kUnknown);
  EXPECT_EQ(solver->val(1), 0);
  solver->setTimeLimit(std::nullopt);
  EXPECT_EQ(solver->solve(), kSat);
}

// Learnt clauses respect the length bound and follow from the formula: the
// formula is unsatisfiable under the negation of each.
TEST_P(SATSolverContractTest, LearnCallbackReceivesImpliedClauses) {
  auto solver = create();
  addPigeonhole(*solver, 7, 6);
  std::vector<Clause> learnt;
  solver->setLearnCallback(
      3, [&](llvm::ArrayRef<int> clause) { learnt.emplace_back(clause); });
  EXPECT_EQ(solver->solve(), kUnsat);
  if (GetParam().reportsLearntClauses) {
    EXPECT_FALSE(learnt.empty());
  } else {
    EXPECT_TRUE(learnt.empty());
  }

  auto checker = create();
  addPigeonhole(*checker, 7, 6);
  for (const Clause &clause : learnt) {
    EXPECT_LE(clause.size(), 3u);
    std::vector<int> negation;
    for (int literal : clause)
      negation.push_back(-literal);
    EXPECT_EQ(checker->solve(negation), kUnsat);
  }

  // Removed, the callback is not called again.
  size_t numLearnt = learnt.size();
  auto again = create();
  addPigeonhole(*again, 7, 6);
  again->setLearnCallback(
      3, [&](llvm::ArrayRef<int> clause) { learnt.emplace_back(clause); });
  again->setLearnCallback(3, {});
  EXPECT_EQ(again->solve(), kUnsat);
  EXPECT_EQ(learnt.size(), numLearnt);
}

// The name carries the version the library reports (Debian's CaDiCaL 1.5.3
// calls itself "sc2021").
TEST_P(SATSolverContractTest, NamesItsBackend) {
  auto solver = create();
  llvm::StringRef name = solver->getBackendName();
  llvm::StringRef expected = GetParam().name[0] == 'Z' ? "Z3 4." : "CaDiCaL ";
  EXPECT_TRUE(name.starts_with(expected)) << name.str();
  EXPECT_GT(name.size(), expected.size()) << name.str();
}

TEST_P(SATSolverContractTest, StatisticsOnlyGrow) {
  auto solver = create();
  addPigeonhole(*solver, 6, 5);
  SATSolverStatistics before = solver->getStatistics();
  EXPECT_EQ(solver->solve(), kUnsat);
  SATSolverStatistics after = solver->getStatistics();
  for (auto [first, second] :
       {std::pair(before.conflicts, after.conflicts),
        std::pair(before.decisions, after.decisions),
        std::pair(before.propagations, after.propagations)}) {
    EXPECT_EQ(first.has_value(), second.has_value());
    if (first && second) {
      EXPECT_LE(*first, *second);
    }
  }
  if (GetParam().name[0] == 'Z') {
    ASSERT_TRUE(after.conflicts);
    EXPECT_GT(*after.conflicts, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SATSolverContractTest,
                         testing::ValuesIn(getBackends()),
                         [](const testing::TestParamInfo<Backend> &info) {
                           return std::string(info.param.name);
                         });

// All backends, fed the same calls, must give the same answers: clauses are
// added between solves, each solve has fresh random assumptions, and the
// formulas are too large for brute force but small enough for any backend.
TEST(SATSolverBackendsTest, IncrementalScenariosGiveTheSameAnswers) {
  constexpr int kVars = 60;
  std::vector<Backend> backends = getBackends();
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> variable(1, kVars), coin(0, 1),
        length(1, 5);
    auto randomLiteral = [&] {
      int v = variable(random);
      return coin(random) ? v : -v;
    };
    std::vector<std::unique_ptr<IncrementalSATSolver>> solvers;
    for (const Backend &backend : backends)
      solvers.push_back(backend.create());

    std::vector<Clause> clauses;
    int numSat = 0, numUnsat = 0;
    for (int round = 0; round < 40; ++round) {
      for (int i = 0; i < 8; ++i) {
        Clause clause;
        for (int k = 0, e = 2 + length(random) % 3; k < e; ++k)
          clause.push_back(randomLiteral());
        clauses.push_back(clause);
        for (auto &solver : solvers)
          solver->addClause(clause);
      }
      std::vector<int> assumptions;
      for (int i = 0, e = length(random); i < e; ++i)
        assumptions.push_back(randomLiteral());
      std::vector<Clause> constrained = clauses;
      for (int literal : assumptions)
        constrained.push_back({literal});

      int expected = solvers.front()->solve(assumptions);
      ASSERT_NE(expected, kUnknown);
      (expected == kSat ? numSat : numUnsat)++;
      for (size_t i = 0; i < solvers.size(); ++i) {
        SCOPED_TRACE(std::string(backends[i].name) + ", round " +
                     std::to_string(round));
        if (i != 0) {
          ASSERT_EQ(solvers[i]->solve(assumptions), expected);
        }
        if (expected == kSat) {
          EXPECT_TRUE(modelSatisfies(*solvers[i], constrained));
        }
      }
    }
    // The formulas move from satisfiable to unsatisfiable as they grow.
    EXPECT_GT(numSat, 0);
    EXPECT_GT(numUnsat, 0);
  }
}

TEST(SATSolverBackendsTest, FactoriesAndConflictLimits) {
  EXPECT_TRUE(hasIncrementalSATSolverBackend());
  auto cadical = createCadicalSATSolver(CadicalSATSolverOptions());
  auto best = createDefaultSATSolver();
  ASSERT_NE(best, nullptr);
#ifdef KORVI_HAVE_CADICAL
  ASSERT_NE(cadical, nullptr);
  EXPECT_EQ(best->getBackendName(), cadical->getBackendName());
  // Nine pigeons in eight holes need far more than one conflict. The limit
  // holds for one solve only.
  addPigeonhole(*cadical, 9, 8);
  cadical->setConflictLimit(1);
  EXPECT_EQ(cadical->solve(), kUnknown);
  EXPECT_EQ(cadical->val(1), 0);
  EXPECT_EQ(cadical->solve(), kUnsat);
  cadical->setConflictLimit(2);
  cadical->setConflictLimit(-1);
  EXPECT_EQ(cadical->solve(), kUnsat);
#else
  EXPECT_EQ(cadical, nullptr);
#endif

  auto z3 = createZ3SATSolver();
#ifdef KORVI_HAVE_Z3
  ASSERT_NE(z3, nullptr);
#ifndef KORVI_HAVE_CADICAL
  EXPECT_EQ(best->getBackendName(), z3->getBackendName());
#endif
  // Z3 ignores the limit.
  z3->setConflictLimit(1);
  addPigeonhole(*z3, 4, 3);
  EXPECT_EQ(z3->solve(), kUnsat);
#else
  EXPECT_EQ(z3, nullptr);
#endif
}

#ifdef KORVI_HAVE_CADICAL
// Every configuration and seed answers correctly.
TEST(CadicalSATSolverTest, OptionsKeepTheAnswers) {
  using Configuration = CadicalSATSolverOptions::Configuration;
  for (Configuration configuration :
       {Configuration::Default, Configuration::Plain, Configuration::Sat,
        Configuration::Unsat}) {
    for (int seed : {0, 7, -1}) {
      SCOPED_TRACE("configuration " + std::to_string(int(configuration)) +
                   ", seed " + std::to_string(seed));
      CadicalSATSolverOptions options;
      options.configuration = configuration;
      options.seed = seed;
      auto solver = createCadicalSATSolver(options);
      addPigeonhole(*solver, 6, 6);
      ASSERT_EQ(solver->solve(), kSat);
      for (int v = 1; v <= 36; ++v)
        EXPECT_NE(solver->val(v), 0) << "variable " << v;
      addPigeonhole(*solver, 7, 6);
      EXPECT_EQ(solver->solve(), kUnsat);
    }
  }
}
#endif

/// Records the calls of the base class's operations.
class RecordingSolver : public IncrementalSATSolver {
public:
  void add(int literal) override { added.push_back(literal); }
  void assume(int) override {}
  int solve() override { return kUnknown; }
  int solve(llvm::ArrayRef<int>) override { return kUnknown; }
  int val(int) const override { return 0; }
  void reserveVars(int) override {}
  int newVar() override { return 0; }

  std::vector<int> added;
};

TEST(IncrementalSATSolverTest, AddClauseAddsLiteralsThenTheTerminator) {
  RecordingSolver solver;
  solver.addClause({3, -1, 2});
  solver.addClause({});
  solver.setConflictLimit(5);
  EXPECT_EQ(solver.added, (std::vector<int>{3, -1, 2, 0, 0}));
}

TEST(IncrementalSATSolverTest, OptionalServicesDefaultToNothing) {
  RecordingSolver solver;
  bool called = false;
  solver.setTerminateCallback([&] { return called = true; });
  solver.setLearnCallback(10, [&](llvm::ArrayRef<int>) { called = true; });
  solver.setTimeLimit(0);
  EXPECT_EQ(solver.solve(), kUnknown);
  EXPECT_FALSE(called);
  EXPECT_FALSE(solver.failed(1));
  SATSolverStatistics statistics = solver.getStatistics();
  EXPECT_FALSE(statistics.conflicts || statistics.decisions ||
               statistics.propagations);
  EXPECT_EQ(solver.getBackendName(), "");
}

} // namespace
