//===- DIMACSTest.cpp - DIMACS reader tests -------------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/DIMACS.h"
#include "korvi/support/Config.h"
#include "korvi/support/TextParseError.h"

#include "llvm/ADT/StringExtras.h"

#include "gtest/gtest.h"

#include <string>
#include <vector>

using namespace korvi;

namespace {

/// What a reader handed on, in order: "p V C" or "p inccnf" for the header,
/// the clause literals joined by blanks, and "a ..." for assumptions.
struct ReadLog {
  std::vector<std::string> events;
  /// The error message and offset, if reading failed.
  std::string error;
  size_t errorOffset = 0;
};

ReadLog read(llvm::StringRef text, int maxVariable = INT_MAX) {
  ReadLog log;
  auto join = [](llvm::ArrayRef<int> literals) {
    return llvm::join(
        llvm::map_range(literals, [](int l) { return std::to_string(l); }),
        " ");
  };
  auto onHeader = [&](const DIMACSHeader &header) {
    log.events.push_back(header.incremental
                             ? "p inccnf"
                             : "p " + std::to_string(header.numVariables) +
                                   " " + std::to_string(header.numClauses));
  };
  auto onClause = [&](llvm::ArrayRef<int> clause) {
    log.events.push_back(join(clause));
  };
  auto onAssumptions = [&](llvm::ArrayRef<int> literals) {
    log.events.push_back("a " + join(literals));
  };
  DIMACSCallbacks callbacks;
  callbacks.onHeader = onHeader;
  callbacks.onClause = onClause;
  callbacks.onAssumptions = onAssumptions;
  llvm::Expected<DIMACSHeader> header =
      readDIMACS(text, callbacks, maxVariable);
  if (!header)
    llvm::handleAllErrors(header.takeError(), [&](const TextParseError &e) {
      log.error = e.getMessage().str();
      log.errorOffset = e.getOffset();
    });
  return log;
}

using Events = std::vector<std::string>;

TEST(DIMACSTest, ReadsFormulas) {
  struct Case {
    const char *text;
    Events events;
  } cases[] = {
      {"c a comment\np cnf 3 2\n1 -2 0\n3 0\n", {"p 3 2", "1 -2", "3"}},
      // Clauses span lines and share them; blanks of every kind separate.
      {"p cnf 3 3\n1\n-2 0 3\t0\r\n\v0\n", {"p 3 3", "1 -2", "3", ""}},
      // The SATLIB trailer ends the formula.
      {"p cnf 1 1\n1 0\n%\n0\ngarbage\n", {"p 1 1", "1"}},
      {"p cnf 0 0\n", {"p 0 0"}},
      // Incremental input: clauses and assumption lines in any order.
      {"p inccnf\n1 2 0\na -1 0\n-2 0\na 0\na 3 -4 0\n",
       {"p inccnf", "1 2", "a -1", "-2", "a ", "a 3 -4"}},
  };
  for (const Case &c : cases) {
    ReadLog log = read(c.text);
    EXPECT_EQ(log.error, "") << c.text;
    EXPECT_EQ(log.events, c.events) << c.text;
  }
}

// Each fault is reported at its first character, after what came before it
// was handed on.
TEST(DIMACSTest, ReportsTheFirstFault) {
  struct Case {
    const char *text;
    size_t offset;
    const char *message;
  } cases[] = {
      {"", 0, "no 'p cnf' header in the input"},
      {"1 0\n", 0, "expected the 'p cnf' header before the clauses, found '1'"},
      {"p cnf 2\n", 0,
       "malformed header; expected 'p cnf <variables> <clauses>'"},
      {"p cnf 1 1\n1 0\np cnf 1 1\n", 14,
       "a second 'p' header; the first is on line 1"},
      {"p cnf 1 4294967296\n", 8,
       "the header declares '4294967296' clauses; too many to read"},
      {"p cnf 2 2\n1 0\n3 0\n", 14,
       "literal '3' is out of range; the header declares 2 variables"},
      {"p cnf 2 1\n1 x 0\n", 12, "expected a literal, found 'x'"},
      {"p cnf 2 1\n1 - 0\n", 12, "expected a literal, found '-'"},
      {"p cnf 2 1\n1 0 2 0\n", 14,
       "more clauses than the 1 the header declares"},
      {"p cnf 2 2\n1 0\n", 0,
       "the header declares 2 clauses but the input has 1"},
      {"p cnf 2 1\n1 2\n", 12, "the last clause is not terminated by 0"},
      // Values far beyond any int are out of range, not wrapped.
      {"p cnf 2147483647 1\n99999999999 0\n", 19,
       "literal '99999999999' is out of range; the header declares "
       "2147483647 variables"},
      {"p cnf 1 1\na 1 0\n", 10,
       "an assumption line, which only 'p inccnf' input may have"},
      {"p inccnf\n1\na 1 0\n0\n", 11,
       "an assumption line inside a clause; the clause is not terminated by "
       "0"},
      {"p inccnf\na 1\n", 9, "the assumption line is not terminated by 0"},
      {"p inccnf\na 1 0 2\n", 15,
       "expected the end of the assumption line after its 0, found '2'"},
  };
  for (const Case &c : cases) {
    ReadLog log = read(c.text);
    EXPECT_EQ(log.error, c.message) << c.text;
    EXPECT_EQ(log.errorOffset, c.offset) << c.text;
  }
  EXPECT_EQ(read("p cnf 2 2\n1 0\n3 0\n").events, (Events{"p 2 2", "1"}));
}

TEST(DIMACSTest, HonoursTheVariableLimit) {
  EXPECT_EQ(read("p cnf 5 0\n", 5).error, "");
  ReadLog header = read("p cnf 6 0\n", 5);
  EXPECT_EQ(header.error,
            "the header declares '6' variables; at most 5 are supported");
  EXPECT_EQ(header.errorOffset, 6u);
  EXPECT_EQ(read("p inccnf\n-5 0\na 5 0\n", 5).error, "");
  EXPECT_EQ(read("p inccnf\na -6 0\n", 5).error,
            "literal '-6' is out of range; at most 5 variables are supported");
}

TEST(DIMACSTest, ReadsIntoASolver) {
  std::unique_ptr<IncrementalSATSolver> solver = createDefaultSATSolver();
  llvm::Expected<DIMACSHeader> header =
      readDIMACS("p cnf 4 2\n1 2 0\n-1 0\n", *solver);
  ASSERT_TRUE(bool(header));
  EXPECT_EQ(header->numVariables, 4u);
  // The header's variables are declared, though no clause uses 3 or 4.
  EXPECT_EQ(solver->newVar(), 5);
  EXPECT_EQ(solver->solve(), IncrementalSATSolver::kSatisfiable);
  EXPECT_EQ(solver->val(2), 2);

  // Assumption lines are solved where they stand, over the clauses before.
  auto incremental = createDefaultSATSolver();
  std::vector<int> answers;
  header = readDIMACS("p inccnf\n1 2 0\na -1 0\n-2 0\na -1 0\n", *incremental,
                      [&](llvm::ArrayRef<int> assumptions) {
                        answers.push_back(incremental->solve(assumptions));
                      });
  ASSERT_TRUE(bool(header));
  EXPECT_EQ(answers, (std::vector<int>{IncrementalSATSolver::kSatisfiable,
                                       IncrementalSATSolver::kUnsatisfiable}));
  // Without a callback, assumption lines are faults.
  header = readDIMACS("p inccnf\na 1 0\n", *createDefaultSATSolver());
  ASSERT_FALSE(bool(header));
  llvm::consumeError(header.takeError());

#ifdef KORVI_HAVE_Z3
  // Z3's limit on variables applies.
  header = readDIMACS("p cnf 4194305 0\n", *createZ3SATSolver());
  ASSERT_FALSE(bool(header));
  EXPECT_EQ(llvm::toString(header.takeError()),
            "offset 6: the header declares '4194305' variables; at most "
            "4194304 are supported");
#endif
}

} // namespace
