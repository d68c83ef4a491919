//===- SATCommand.cpp - The 'sat' subcommand of korvi-tool ----------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `korvi-tool sat FILE|- [--assume LITS] [--solver cadical|z3] [--conflicts N]`
// solves a DIMACS CNF formula with one of the library's incremental SAT
// solvers and prints the answer in the SAT competition's form: "s SATISFIABLE"
// and the model on "v" lines ending in 0 (exit code 10), "s UNSATISFIABLE"
// (20) or "s UNKNOWN" (0).
//
//===----------------------------------------------------------------------===//

#include "Commands.h"
#include "korvi/support/DIMACS.h"
#include "korvi/support/SATSolver.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/BuryPointer.h"
#include "llvm/Support/raw_ostream.h"

#include <charconv>
#include <climits>
#include <cstdlib>

using namespace korvi;
using namespace korvi::tool;
using llvm::StringRef;

namespace {
/// "v" lines are broken before they grow longer than this.
constexpr size_t kModelLineWidth = 78;

/// Appends the literals of an "--assume" value, separated by commas or
/// blanks, to `assumptions`. They are checked for their form only: whether
/// they are in range depends on the formula.
llvm::Error parseAssumptions(StringRef value,
                             llvm::SmallVectorImpl<StringRef> &assumptions) {
  llvm::SmallVector<StringRef, 8> items;
  llvm::SplitString(value, items, ", \t");
  if (items.empty())
    return llvm::createStringError("needs a list of literals");
  for (StringRef item : items) {
    StringRef digits = item;
    digits.consume_front("-");
    if (digits.empty() || !llvm::all_of(digits, llvm::isDigit) ||
        digits.find_first_not_of('0') == StringRef::npos)
      return llvm::createStringError("needs nonzero literals, not '" + item +
                                     "'");
    assumptions.push_back(item);
  }
  return llvm::Error::success();
}

/// Returns the literal `text` (a nonzero integer) if its variable is one of
/// the formula's `numVariables`.
std::optional<int> getAssumedLiteral(StringRef text, unsigned numVariables) {
  int literal;
  if (text.getAsInteger(10, literal) || literal == INT_MIN ||
      static_cast<unsigned>(std::abs(literal)) > numVariables)
    return std::nullopt;
  return literal;
}

/// Returns the solver named `name`, "cadical" or "z3", or the best one built
/// in for an empty `name`. Returns null if the library lacks the solver asked
/// for.
std::unique_ptr<IncrementalSATSolver> createSolver(StringRef name) {
  if (name == "z3")
    return createZ3SATSolver();
  if (name == "cadical")
    return createCadicalSATSolver(CadicalSATSolverOptions());
  return createDefaultSATSolver();
}

/// Prints the model as "v" lines: every declared variable with its value
/// (false where the model leaves it open), then a final 0.
void printModel(const IncrementalSATSolver &solver, unsigned numVariables,
                llvm::raw_ostream &os) {
  os << "v";
  size_t column = 1;
  auto emit = [&](int literal) {
    char digits[12];
    char *end =
        std::to_chars(std::begin(digits), std::end(digits), literal).ptr;
    size_t width = 1 + (end - digits);
    if (column + width > kModelLineWidth) {
      os << "\nv";
      column = 1;
    }
    os << ' ' << StringRef(digits, end - digits);
    column += width;
  };
  for (int variable = 1; variable <= static_cast<int>(numVariables); ++variable)
    emit(solver.val(variable) > 0 ? variable : -variable);
  emit(0);
  os << "\n";
}

int runSATCommand(SubcommandInvocation &invocation) {
  std::optional<StringRef> path;
  llvm::SmallVector<StringRef, 8> assumptionTexts;
  StringRef solverName;
  std::optional<uint64_t> conflictLimit;
  ArgumentParser &parser = invocation.getParser();
  parser.addPositional("FILE", "the DIMACS file, '-' for standard input", path);
  parser.addOption("assume", "LITS",
                   "literals, separated by commas or blanks, assumed for the "
                   "solve",
                   [&](StringRef value) {
                     return parseAssumptions(value, assumptionTexts);
                   });
  parser.addChoiceOption("solver",
                         "the solver (default cadical if built in, else z3)",
                         solverName, {"cadical", "z3"});
  parser.addOption("conflicts", "N",
                   "answer unknown after N conflicts (z3 ignores the limit)",
                   conflictLimit, 0, INT_MAX);
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;

  std::unique_ptr<IncrementalSATSolver> solver = createSolver(solverName);
  if (!solver)
    return parser.usageError("'--solver " + solverName +
                             "': this korvi-tool is built without it");
  if (conflictLimit)
    solver->setConflictLimit(*conflictLimit);

  std::unique_ptr<InputFile> input = InputFile::open(*path);
  if (!input)
    return kDataErrorExitCode;
  llvm::Expected<DIMACSHeader> header = readDIMACS(input->getBuffer(), *solver);
  if (!header) {
    input->report(header.takeError());
    return kDataErrorExitCode;
  }
  // The solver holds the clauses; on large files the text is a sizeable part
  // of the peak memory.
  input.reset();
  for (StringRef text : assumptionTexts) {
    std::optional<int> literal = getAssumedLiteral(text, header->numVariables);
    if (!literal) {
      reportError("'--assume' literal " + text +
                  " is out of range; the formula has " +
                  llvm::Twine(header->numVariables) + " variables");
      return kDataErrorExitCode;
    }
    solver->assume(*literal);
  }

  llvm::raw_ostream &os = invocation.getOutput();
  int result = solver->solve();
  switch (result) {
  case IncrementalSATSolver::kSatisfiable:
    os << "s SATISFIABLE\n";
    printModel(*solver, header->numVariables, os);
    break;
  case IncrementalSATSolver::kUnsatisfiable:
    os << "s UNSATISFIABLE\n";
    break;
  default:
    os << "s UNKNOWN\n";
    break;
  }
  os.flush();
  // The process ends now; freeing the solver's memory piece by piece would
  // only delay the exit (by a tenth of the run on large formulas).
  llvm::BuryPointer(std::move(solver));
  return result;
}
} // namespace

const Subcommand korvi::tool::kSATSubcommand = {
    "sat", "solve a DIMACS CNF formula",
    "Solves a DIMACS CNF formula and answers in the SAT competition's form: "
    "exit code\n10 and the model on 'v' lines when satisfiable, 20 when "
    "unsatisfiable, 0 when\nunknown.",
    runSATCommand};
