//===- BooleanCommands.cpp - The npn, isop and properties subcommands -----===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `korvi-tool npn HEX --inputs N [--outputs M] [--heuristic H]` prints the
// NPN canonical form of a truth table, or a semi-canonical one;
// `korvi-tool isop HEX --inputs N [--dc HEX] [--pla]` prints an irredundant sum
// of products of a single-output table, readably or as a Berkeley PLA file;
// `korvi-tool properties HEX --inputs N` prints what a single-output table
// depends on and how. HEX is the table in hexadecimal, most significant digit
// first, optionally prefixed by "0x"; it has exactly as many digits as the
// table's numOutputs << numInputs bits need.
//
//===----------------------------------------------------------------------===//

#include "Commands.h"

#include "korvi/support/TextParseError.h"
#include "korvi/support/TruthTable.h"

#include "llvm/Support/raw_ostream.h"

#include <optional>

using namespace korvi;
using namespace korvi::tool;
using llvm::APInt;
using llvm::ArrayRef;
using llvm::StringRef;

namespace {
/// The largest tables the subcommands accept: beyond them the searches and
/// the ISOP output grow out of proportion. The exhaustive NPN search goes past
/// kMaxExactNPNInputs only when asked for by name, and never past
/// kMaxNamedExactNPNInputs: each input multiplies its time by about twice the
/// number of inputs, from seconds at 7 inputs and a minute at 8 to a quarter
/// of an hour at 9 and hours beyond.
constexpr unsigned kMaxInputs = 16;
constexpr unsigned kMaxExactNPNInputs = 6;
constexpr unsigned kMaxNamedExactNPNInputs = 8;
constexpr unsigned kMaxNPNOutputs = 32;

/// The arguments of `npn`, `isop` and `properties`.
struct BooleanArguments {
  std::optional<StringRef> hex;
  std::optional<uint64_t> numInputs;
  std::optional<uint64_t> numOutputs;
  std::optional<StringRef> dontCares;
  StringRef heuristic;
  bool pla = false;
};

/// Declares the arguments both subcommands take: the table and its inputs.
void addTableArguments(ArgumentParser &parser, BooleanArguments &parsed) {
  parser.addPositional("HEX",
                       "the truth table in hexadecimal, most significant digit "
                       "first, with an optional 0x",
                       parsed.hex);
  parser.addOption("inputs", "N", "the number of inputs (required)",
                   parsed.numInputs, 0, kMaxInputs);
  parser.requireOption("inputs");
}

/// Returns the table of `numInputs` inputs and `numOutputs` outputs written
/// in `hex`, or reports the error (after `context`) and returns nothing.
std::optional<BinaryTruthTable> readTable(StringRef hex, unsigned numInputs,
                                          unsigned numOutputs,
                                          StringRef context = "") {
  llvm::Expected<BinaryTruthTable> tt =
      parseTruthTableHex(hex, numInputs, numOutputs);
  if (tt)
    return std::move(*tt);
  llvm::handleAllErrors(tt.takeError(), [&](const TextParseError &error) {
    reportError(context + error.getMessage());
  });
  return std::nullopt;
}

int runNPNCommand(SubcommandInvocation &invocation) {
  BooleanArguments parsed;
  ArgumentParser &parser = invocation.getParser();
  addTableArguments(parser, parsed);
  parser.addOption("outputs", "M", "the number of outputs, 1 by default",
                   parsed.numOutputs, 1, kMaxNPNOutputs);
  parser.addChoiceOption(
      "heuristic",
      "semi-canonical form of a single-output table by local search; exact "
      "searches every transformation, up to 8 inputs and by default up to 6",
      parsed.heuristic, {"exact", "flip-swap", "sifting"});
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;
  unsigned numOutputs = parsed.numOutputs.value_or(1);
  bool exact = parsed.heuristic.empty() || parsed.heuristic == "exact";
  if (exact && *parsed.numInputs > kMaxNamedExactNPNInputs && numOutputs != 1)
    return parser.usageError(
        "no search takes " + llvm::Twine(*parsed.numInputs) + " inputs and " +
        llvm::Twine(numOutputs) +
        " outputs: the exhaustive one takes at most " +
        llvm::Twine(kMaxNamedExactNPNInputs) +
        " inputs, --heuristic flip-swap and sifting one output");
  if (exact && *parsed.numInputs > kMaxNamedExactNPNInputs)
    return parser.usageError(
        llvm::Twine(*parsed.numInputs) +
        " inputs need --heuristic flip-swap or sifting: the exhaustive search "
        "takes at most " +
        llvm::Twine(kMaxNamedExactNPNInputs) + " inputs");
  if (parsed.heuristic.empty() && *parsed.numInputs > kMaxExactNPNInputs)
    return parser.usageError(
        llvm::Twine(*parsed.numInputs) +
        (numOutputs == 1 ? " inputs need --heuristic flip-swap or sifting, or "
                         : " inputs and several outputs need ") +
        "--heuristic exact for the exhaustive search, which is limited to " +
        llvm::Twine(kMaxExactNPNInputs) + " inputs otherwise");
  if (!exact && numOutputs != 1)
    return parser.usageError("--heuristic " + parsed.heuristic +
                             " needs a single-output table");
  std::optional<BinaryTruthTable> tt =
      readTable(*parsed.hex, *parsed.numInputs, numOutputs);
  if (!tt)
    return kDataErrorExitCode;
  if (exact)
    NPNClass::computeNPNCanonicalForm(*tt).dump(invocation.getOutput());
  else
    NPNClass::computeNPNSemiCanonicalForm(*tt, parsed.heuristic == "sifting"
                                                   ? NPNHeuristic::Sifting
                                                   : NPNHeuristic::FlipSwap)
        .dump(invocation.getOutput());
  return 0;
}

int runISOPCommand(SubcommandInvocation &invocation) {
  BooleanArguments parsed;
  ArgumentParser &parser = invocation.getParser();
  addTableArguments(parser, parsed);
  parser.addOption("dc", "HEX",
                   "the don't-care set, a table like HEX; the cover may "
                   "include any of it",
                   parsed.dontCares);
  parser.addFlag("pla",
                 "print a Berkeley PLA file instead, with the don't-cares as "
                 "rows of output '-'",
                 parsed.pla);
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;
  std::optional<BinaryTruthTable> tt =
      readTable(*parsed.hex, *parsed.numInputs, /*numOutputs=*/1);
  if (!tt)
    return kDataErrorExitCode;
  unsigned numInputs = tt->numInputs;
  std::optional<BinaryTruthTable> dontCares =
      parsed.dontCares
          ? readTable(*parsed.dontCares, numInputs, 1, "option '--dc': ")
          : BinaryTruthTable(numInputs, 1);
  if (!dontCares)
    return kDataErrorExitCode;
  SOPForm sop = extractISOP(tt->table, dontCares->table, numInputs);
  if (parsed.pla) {
    SOPForm dontCareCubes = extractISOP(dontCares->table, numInputs);
    printPLA(sop, invocation.getOutput(), &dontCareCubes);
  } else {
    printSumOfProducts(sop, invocation.getOutput());
    invocation.getOutput() << '\n';
  }
  return 0;
}

int runPropertiesCommand(SubcommandInvocation &invocation) {
  BooleanArguments parsed;
  addTableArguments(invocation.getParser(), parsed);
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;
  std::optional<BinaryTruthTable> tt =
      readTable(*parsed.hex, *parsed.numInputs, /*numOutputs=*/1);
  if (!tt)
    return kDataErrorExitCode;
  const APInt &f = tt->table;
  unsigned numInputs = tt->numInputs;
  llvm::raw_ostream &os = invocation.getOutput();
  auto printVariables = [&](llvm::ArrayRef<unsigned> vars) {
    if (vars.empty())
      os << " none";
    for (unsigned var : vars)
      os << " x" << var;
    os << '\n';
  };

  llvm::SmallVector<unsigned> support;
  APInt shrunk = shrinkToSupport(f, numInputs, support);
  os << "support:";
  printVariables(support);
  os << "on its support: ";
  printTruthTableHex(BinaryTruthTable(support.size(), 1, shrunk), os);
  os << '\n';

  llvm::SmallVector<std::pair<unsigned, unsigned>> pairs;
  collectSymmetricPairs(f, numInputs, pairs);
  os << "symmetric pairs:";
  if (pairs.empty())
    os << " none";
  for (auto [i, j] : pairs)
    os << " (x" << i << ", x" << j << ')';
  os << '\n';

  llvm::SmallVector<unsigned> byKind[4];
  for (unsigned var = 0; var != numInputs; ++var)
    byKind[static_cast<unsigned>(getUnateness(f, numInputs, var))].push_back(
        var);
  const char *kindNames[4] = {"independent", "positive unate", "negative unate",
                              "binate"};
  for (unsigned kind = 0; kind != 4; ++kind) {
    os << kindNames[kind] << ':';
    printVariables(byKind[kind]);
  }
  os << "monotone: " << (isMonotone(f, numInputs) ? "yes" : "no") << '\n';
  os << "self-dual: " << (isSelfDual(f, numInputs) ? "yes" : "no") << '\n';
  return 0;
}
} // namespace

const Subcommand korvi::tool::kNPNSubcommand = {
    "npn", "print a truth table's NPN canonical form",
    "Prints the NPN canonical form of a truth table, or with --heuristic a\n"
    "semi-canonical one: the table, the input permutation, the input "
    "negations\nand the output negations. Without --heuristic the exhaustive "
    "search takes\nup to 6 inputs, and asked for by name up to 8; the "
    "heuristics take up to 16.",
    runNPNCommand};

const Subcommand korvi::tool::kISOPSubcommand = {
    "isop", "print a truth table's irredundant SOP",
    "Prints an irredundant sum of products of a single-output truth table, "
    "or of an\nincompletely specified one with --dc.",
    runISOPCommand};

const Subcommand korvi::tool::kPropertiesSubcommand = {
    "properties", "print what a truth table depends on and how",
    "Prints the support of a single-output truth table, the table over its "
    "support, its\nsymmetric input pairs, the unateness of each input, and "
    "whether it is monotone and\nself-dual.",
    runPropertiesCommand};
