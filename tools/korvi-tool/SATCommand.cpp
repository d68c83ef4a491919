//===- SATCommand.cpp - The 'sat' subcommand of korvi-tool ----------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `korvi-tool sat FILE|- [--assume LITS] [--solver cadical|z3] [--conflicts N]
// [--time-limit SECONDS] [-n] [--config NAME] [--seed N] [--verbose]` solves a
// DIMACS CNF formula (plain, gzip or xz) with one of the library's incremental
// SAT solvers and prints the answer in the SAT competition's form:
// "s SATISFIABLE" and the model on "v" lines ending in 0 (exit code 10),
// "s UNSATISFIABLE" (20) with the failed assumptions on a "c" line, or
// "s UNKNOWN" (0). Incremental CNF ("p inccnf") gets one answer for each of
// its assumption lines.
//
//===----------------------------------------------------------------------===//

#include "Commands.h"
#include "Decompression.h"
#include "korvi/support/DIMACS.h"
#include "korvi/support/SATSolver.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/StringSwitch.h"
#include "llvm/Support/BuryPointer.h"
#include "llvm/Support/Format.h"
#include "llvm/Support/raw_ostream.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>

using namespace korvi;
using namespace korvi::tool;
using llvm::StringRef;

namespace {
/// "v" lines are broken before they grow longer than this.
constexpr size_t kModelLineWidth = 78;

using Clock = std::chrono::steady_clock;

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

/// Reads a "--time-limit" value, a nonnegative decimal number of seconds.
llvm::Error parseSeconds(StringRef value, std::optional<double> &seconds) {
  double number;
  if (value.getAsDouble(number) || !std::isfinite(number) || number < 0)
    return llvm::createStringError(
        "needs a nonnegative number of seconds, not '" + value + "'");
  seconds = number;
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

/// Returns CaDiCaL's configuration named `name`, one of the choices of
/// "--config".
CadicalSATSolverOptions::Configuration getConfiguration(StringRef name) {
  using Configuration = CadicalSATSolverOptions::Configuration;
  return llvm::StringSwitch<Configuration>(name)
      .Case("plain", Configuration::Plain)
      .Case("sat", Configuration::Sat)
      .Case("unsat", Configuration::Unsat)
      .Default(Configuration::Default);
}

/// Prints "v" lines: `literals`, then a final 0.
void printValues(llvm::ArrayRef<int> literals, llvm::raw_ostream &os) {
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
  for (int literal : literals)
    emit(literal);
  emit(0);
  os << "\n";
}

/// Prints the model as "v" lines: every variable up to `numVariables` with
/// its value (false where the model leaves it open), then a final 0.
void printModel(const IncrementalSATSolver &solver, int numVariables,
                llvm::raw_ostream &os) {
  llvm::SmallVector<int, 0> literals;
  literals.reserve(numVariables);
  for (int variable = 1; variable <= numVariables; ++variable)
    literals.push_back(solver.val(variable) > 0 ? variable : -variable);
  printValues(literals, os);
}

/// Solves and prints the answers: the "s" line, then the model or the failed
/// assumptions, and under "--verbose" the statistics on "c" lines.
class Answerer {
public:
  Answerer(IncrementalSATSolver &solver, bool printModels, bool verbose,
           std::optional<Clock::time_point> deadline, llvm::raw_ostream &os)
      : solver(solver), printModels(printModels), verbose(verbose),
        deadline(deadline), os(os) {}

  /// Solves under `assumptions`, with the variables up to `numVariables` in
  /// the model, prints the answer and returns it.
  int solve(llvm::ArrayRef<int> assumptions, int numVariables);

private:
  IncrementalSATSolver &solver;
  bool printModels;
  bool verbose;
  std::optional<Clock::time_point> deadline;
  llvm::raw_ostream &os;
};

int Answerer::solve(llvm::ArrayRef<int> assumptions, int numVariables) {
  if (deadline) {
    std::chrono::duration<double> left = *deadline - Clock::now();
    solver.setTimeLimit(std::max(left.count(), 0.0));
  }
  Clock::time_point start = Clock::now();
  int result = solver.solve(assumptions);
  std::chrono::duration<double> seconds = Clock::now() - start;
  switch (result) {
  case IncrementalSATSolver::kSatisfiable:
    os << "s SATISFIABLE\n";
    if (printModels)
      printModel(solver, numVariables, os);
    break;
  case IncrementalSATSolver::kUnsatisfiable: {
    os << "s UNSATISFIABLE\n";
    if (assumptions.empty())
      break;
    llvm::SmallVector<int, 8> failed;
    for (int literal : assumptions)
      if (solver.failed(literal) && !llvm::is_contained(failed, literal))
        failed.push_back(literal);
    os << "c failed assumptions:";
    for (int literal : failed)
      os << ' ' << literal;
    os << (failed.empty() ? " none\n" : "\n");
    break;
  }
  default:
    os << "s UNKNOWN\n";
    break;
  }
  if (verbose) {
    SATSolverStatistics statistics = solver.getStatistics();
    os << "c backend: " << solver.getBackendName() << "\n";
    os << "c solve time: " << llvm::format("%.3f", seconds.count()) << " s\n";
    for (auto [name, value] :
         {std::pair("conflicts", statistics.conflicts),
          std::pair("decisions", statistics.decisions),
          std::pair("propagations", statistics.propagations)})
      if (value)
        os << "c " << name << ": " << *value << "\n";
  }
  return result;
}

int runSATCommand(SubcommandInvocation &invocation) {
  Clock::time_point start = Clock::now();
  std::optional<StringRef> path;
  llvm::SmallVector<StringRef, 8> assumptionTexts;
  StringRef solverName;
  std::optional<uint64_t> conflictLimit;
  std::optional<double> timeLimit;
  bool noModel = false;
  StringRef configName;
  std::optional<uint64_t> seed;
  bool verbose = false;
  ArgumentParser &parser = invocation.getParser();
  parser.addPositional("FILE", "the DIMACS file, '-' for standard input", path);
  parser.addOption(
      "assume", "LITS",
      "literals, separated by commas or blanks, assumed for the solve; an "
      "unsatisfiable answer lists the failed ones on a 'c' line",
      [&](StringRef value) {
        return parseAssumptions(value, assumptionTexts);
      });
  parser.addChoiceOption("solver",
                         "the solver (default cadical if built in, else z3)",
                         solverName, {"cadical", "z3"});
  parser.addOption("conflicts", "N",
                   "answer unknown after N conflicts (z3 ignores the limit)",
                   conflictLimit, 0, INT_MAX);
  parser.addOption(
      "time-limit", "SECONDS", "answer unknown when the run takes longer",
      [&](StringRef value) { return parseSeconds(value, timeLimit); });
  parser.addFlag("n", "print no model", noModel);
  parser.addChoiceOption("config", "cadical's named configuration", configName,
                         {"default", "plain", "sat", "unsat"});
  parser.addOption("seed", "N", "the seed of cadical's random choices", seed, 0,
                   INT_MAX);
  parser.addFlag("verbose",
                 "print the backend, the solve time and the solver's counters "
                 "on 'c' lines",
                 verbose);
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;

  std::unique_ptr<IncrementalSATSolver> solver;
  if (!configName.empty() || seed) {
    if (solverName == "z3")
      return parser.usageError("'--config' and '--seed' tune cadical, not z3");
    CadicalSATSolverOptions options;
    options.configuration = getConfiguration(configName);
    options.seed = seed.value_or(0);
    solver = createCadicalSATSolver(options);
    if (!solver)
      return parser.usageError("'--config' and '--seed' tune cadical, which "
                               "this korvi-tool is built without");
  } else if (solverName == "z3") {
    solver = createZ3SATSolver();
  } else if (solverName == "cadical") {
    solver = createCadicalSATSolver(CadicalSATSolverOptions());
  } else {
    solver = createDefaultSATSolver();
  }
  if (!solver)
    return parser.usageError("'--solver " + solverName +
                             "': this korvi-tool is built without it");
  if (conflictLimit)
    solver->setConflictLimit(*conflictLimit);

  std::unique_ptr<InputFile> input = InputFile::open(*path);
  if (!input)
    return kDataErrorExitCode;
  llvm::Expected<std::optional<std::string>> decompressed =
      decompressByContent(input->getBuffer());
  if (!decompressed) {
    reportError("cannot read '" + *path +
                "': " + llvm::toString(decompressed.takeError()));
    return kDataErrorExitCode;
  }
  if (*decompressed)
    input = std::make_unique<InputFile>(**decompressed, input->getName());

  std::optional<Clock::time_point> deadline;
  if (timeLimit)
    deadline = start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(*timeLimit));
  llvm::raw_ostream &os = invocation.getOutput();
  Answerer answerer(*solver, !noModel, verbose, deadline, os);

  // Incremental input is answered line by line, with the variables so far.
  int largestVariable = 0;
  int result = IncrementalSATSolver::kUnknown;
  bool answered = false;
  auto noteVariables = [&](llvm::ArrayRef<int> literals) {
    for (int literal : literals)
      largestVariable = std::max(largestVariable, std::abs(literal));
  };
  auto addClause = [&](llvm::ArrayRef<int> clause) {
    noteVariables(clause);
    solver->addClause(clause);
  };
  // "--assume" is for one solve; incremental input has its own assumptions.
  bool assumeIncrementally = false;
  auto solveUnder = [&](llvm::ArrayRef<int> assumptions) {
    if (assumeIncrementally)
      return;
    noteVariables(assumptions);
    result = answerer.solve(assumptions, largestVariable);
    answered = true;
  };
  auto reserve = [&](const DIMACSHeader &header) {
    assumeIncrementally = header.incremental && !assumptionTexts.empty();
    solver->reserveVars(header.numVariables);
  };
  DIMACSCallbacks callbacks;
  callbacks.onHeader = reserve;
  callbacks.onClause = addClause;
  callbacks.onAssumptions = solveUnder;
  llvm::Expected<DIMACSHeader> header =
      readDIMACS(input->getBuffer(), callbacks, solver->getVariableLimit());
  if (!header) {
    os.flush();
    input->report(header.takeError());
    return kDataErrorExitCode;
  }
  // The solver holds the clauses; on large files the text is a sizeable part
  // of the peak memory.
  input.reset();
  decompressed->reset();
  if (assumeIncrementally) {
    reportError("'--assume' does not apply to 'p inccnf' input; its 'a' "
                "lines carry the assumptions");
    return kDataErrorExitCode;
  }

  if (header->incremental) {
    if (!answered)
      result = answerer.solve({}, largestVariable);
  } else {
    llvm::SmallVector<int, 8> assumptions;
    for (StringRef text : assumptionTexts) {
      std::optional<int> literal =
          getAssumedLiteral(text, header->numVariables);
      if (!literal) {
        reportError("'--assume' literal " + text +
                    " is out of range; the formula has " +
                    llvm::Twine(header->numVariables) + " variables");
        return kDataErrorExitCode;
      }
      assumptions.push_back(*literal);
    }
    result = answerer.solve(assumptions, header->numVariables);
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
    "Solves a DIMACS CNF formula, plain or compressed with gzip or xz, and "
    "answers in\nthe SAT competition's form: exit code 10 and the model on "
    "'v' lines when\nsatisfiable, 20 when unsatisfiable, 0 when unknown. "
    "Incremental CNF ('p inccnf')\ngets one answer for each 'a' line, under "
    "its assumptions, over the clauses\nbefore it.",
    runSATCommand};
