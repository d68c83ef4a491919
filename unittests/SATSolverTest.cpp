//===- SATSolverTest.cpp - CNF encodings and the SAT solver tests ---------===//

#include "korvi/support/SATSolver.h"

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

} // namespace
