//===- SATCommand.cpp - The 'sat' subcommand of korvi-tool ----------------===//
//
// `korvi-tool sat FILE|- [--assume LITS]` solves a DIMACS CNF formula with the
// library's incremental SAT solver and prints the answer in the SAT
// competition's form: "s SATISFIABLE" and the model on "v" lines ending in 0
// (exit code 10), "s UNSATISFIABLE" (20) or "s UNKNOWN" (0).
//
//===----------------------------------------------------------------------===//

#include "Commands.h"
#include "DIMACSReader.h"
#include "korvi/support/SATSolver.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace korvi;
using namespace korvi::tool;
using llvm::StringRef;

namespace {
/// "v" lines are broken before they grow longer than this.
constexpr size_t kModelLineWidth = 78;

/// Appends the literals of an "--assume" value, separated by commas or
/// blanks, to `assumptions`.
llvm::Error parseAssumptions(StringRef value,
                             llvm::SmallVectorImpl<int> &assumptions) {
  llvm::SmallVector<StringRef, 8> items;
  llvm::SplitString(value, items, ", \t");
  if (items.empty())
    return llvm::createStringError("needs a list of literals");
  for (StringRef item : items) {
    int literal;
    if (item.getAsInteger(10, literal) || literal == 0)
      return llvm::createStringError("needs nonzero literals, not '" + item +
                                     "'");
    assumptions.push_back(literal);
  }
  return llvm::Error::success();
}

/// Numbers the formula's variables densely, in the order they first appear,
/// so that the solver declares only the variables in use and not every one
/// the header declares.
class VariableNumbering {
public:
  explicit VariableNumbering(unsigned numVariables)
      : solverVariables(numVariables + 1, 0) {}

  /// Returns the solver literal of the formula literal `literal`.
  int toSolver(int literal) {
    int &variable = solverVariables[std::abs(literal)];
    if (variable == 0)
      variable = ++numUsed;
    return literal < 0 ? -variable : variable;
  }

  /// Returns the formula literal that is true in the solver's model for
  /// `variable`; variables the formula does not use or the model leaves open
  /// are false.
  int valueOf(const IncrementalSATSolver &solver, unsigned variable) const {
    int solverVariable = solverVariables[variable];
    bool isTrue = solverVariable != 0 && solver.val(solverVariable) > 0;
    return isTrue ? static_cast<int>(variable) : -static_cast<int>(variable);
  }

private:
  /// The solver variable of each formula variable, 0 until it is used.
  std::vector<int> solverVariables;
  int numUsed = 0;
};

/// Prints the model as "v" lines: every declared variable with its value,
/// then a final 0.
void printModel(const IncrementalSATSolver &solver,
                const VariableNumbering &numbering, unsigned numVariables,
                llvm::raw_ostream &os) {
  std::string line = "v";
  auto emit = [&](int literal) {
    std::string text = " " + std::to_string(literal);
    if (line.size() + text.size() > kModelLineWidth) {
      os << line << "\n";
      line = "v";
    }
    line += text;
  };
  for (unsigned variable = 1; variable <= numVariables; ++variable)
    emit(numbering.valueOf(solver, variable));
  emit(0);
  os << line << "\n";
}
} // namespace

int korvi::tool::runSATCommand(llvm::ArrayRef<StringRef> args) {
  std::optional<StringRef> path;
  llvm::SmallVector<int, 8> assumptions;
  ArgumentParser parser(
      "sat", "Solves a DIMACS CNF formula and answers in the SAT competition's "
             "form: exit code\n10 and the model on 'v' lines when "
             "satisfiable, 20 when unsatisfiable, 0 when\nunknown.");
  parser.addPositional("FILE", "the DIMACS file, '-' for standard input", path);
  parser.addOption(
      "assume", "LITS",
      "literals, separated by commas or blanks, assumed for the "
      "solve",
      [&](StringRef value) { return parseAssumptions(value, assumptions); });
  if (std::optional<int> exitCode = parser.parse(args))
    return *exitCode;

  std::unique_ptr<InputFile> input = InputFile::open(*path);
  if (!input)
    return kDataErrorExitCode;
  llvm::Expected<DIMACSFormula> formula = parseDIMACS(input->getBuffer());
  if (!formula) {
    input->report(formula.takeError());
    return kDataErrorExitCode;
  }
  for (int literal : assumptions) {
    if (std::abs(static_cast<long long>(literal)) > formula->numVariables) {
      reportError("'--assume' literal " + llvm::Twine(literal) +
                  " is out of range; the formula has " +
                  llvm::Twine(formula->numVariables) + " variables");
      return kDataErrorExitCode;
    }
  }

  std::unique_ptr<IncrementalSATSolver> solver = createZ3SATSolver();
  VariableNumbering numbering(formula->numVariables);
  for (int literal : formula->literals)
    solver->add(literal == 0 ? 0 : numbering.toSolver(literal));
  for (int literal : assumptions)
    solver->assume(numbering.toSolver(literal));

  llvm::raw_ostream &os = llvm::outs();
  int result = solver->solve();
  switch (result) {
  case IncrementalSATSolver::kSatisfiable:
    os << "s SATISFIABLE\n";
    printModel(*solver, numbering, formula->numVariables, os);
    break;
  case IncrementalSATSolver::kUnsatisfiable:
    os << "s UNSATISFIABLE\n";
    break;
  default:
    os << "s UNKNOWN\n";
    break;
  }
  os.flush();
  return result;
}
