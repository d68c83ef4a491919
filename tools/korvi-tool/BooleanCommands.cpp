//===- BooleanCommands.cpp - The npn and isop subcommands -----------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `korvi-tool npn HEX --inputs N [--outputs M]` prints the NPN canonical form
// of a truth table; `korvi-tool isop HEX --inputs N [--pla]` prints an
// irredundant sum of products of a single-output table, readably or as a
// Berkeley PLA file. HEX is the table in hexadecimal, most significant digit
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
using llvm::ArrayRef;
using llvm::StringRef;

namespace {
/// The largest inputs each subcommand accepts: beyond them the exhaustive NPN
/// search and the ISOP output grow out of proportion.
constexpr unsigned kMaxNPNInputs = 6;
constexpr unsigned kMaxNPNOutputs = 32;
constexpr unsigned kMaxISOPInputs = 16;

/// The arguments of `npn` and `isop`.
struct BooleanArguments {
  std::optional<StringRef> hex;
  std::optional<uint64_t> numInputs;
  std::optional<uint64_t> numOutputs;
  bool pla = false;
};

/// Declares the arguments both subcommands take: the table and its inputs.
void addTableArguments(ArgumentParser &parser, BooleanArguments &parsed,
                       unsigned maxInputs) {
  parser.addPositional("HEX",
                       "the truth table in hexadecimal, most significant digit "
                       "first, with an optional 0x",
                       parsed.hex);
  parser.addOption("inputs", "N", "the number of inputs (required)",
                   parsed.numInputs, 0, maxInputs);
  parser.requireOption("inputs");
}

/// Returns the table of `numInputs` inputs and `numOutputs` outputs written
/// in `hex`, or reports the error and returns nothing.
std::optional<BinaryTruthTable> readTable(StringRef hex, unsigned numInputs,
                                          unsigned numOutputs) {
  llvm::Expected<BinaryTruthTable> tt =
      parseTruthTableHex(hex, numInputs, numOutputs);
  if (tt)
    return std::move(*tt);
  llvm::handleAllErrors(tt.takeError(), [](const TextParseError &error) {
    reportError(error.getMessage());
  });
  return std::nullopt;
}

int runNPNCommand(SubcommandInvocation &invocation) {
  BooleanArguments parsed;
  ArgumentParser &parser = invocation.getParser();
  addTableArguments(parser, parsed, kMaxNPNInputs);
  parser.addOption("outputs", "M", "the number of outputs, 1 by default",
                   parsed.numOutputs, 1, kMaxNPNOutputs);
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;
  std::optional<BinaryTruthTable> tt =
      readTable(*parsed.hex, *parsed.numInputs, parsed.numOutputs.value_or(1));
  if (!tt)
    return kDataErrorExitCode;
  NPNClass::computeNPNCanonicalForm(*tt).dump(invocation.getOutput());
  return 0;
}

int runISOPCommand(SubcommandInvocation &invocation) {
  BooleanArguments parsed;
  ArgumentParser &parser = invocation.getParser();
  addTableArguments(parser, parsed, kMaxISOPInputs);
  parser.addFlag("pla", "print a Berkeley PLA file instead", parsed.pla);
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;
  std::optional<BinaryTruthTable> tt =
      readTable(*parsed.hex, *parsed.numInputs, /*numOutputs=*/1);
  if (!tt)
    return kDataErrorExitCode;
  SOPForm sop = extractISOP(tt->table, tt->numInputs);
  if (parsed.pla) {
    printPLA(sop, invocation.getOutput());
  } else {
    printSumOfProducts(sop, invocation.getOutput());
    invocation.getOutput() << '\n';
  }
  return 0;
}
} // namespace

const Subcommand korvi::tool::kNPNSubcommand = {
    "npn", "print a truth table's NPN canonical form",
    "Prints the NPN canonical form of a truth table: the table, the input "
    "permutation, the\ninput negations and the output negations.",
    runNPNCommand};

const Subcommand korvi::tool::kISOPSubcommand = {
    "isop", "print a truth table's irredundant SOP",
    "Prints an irredundant sum of products of a single-output truth table.",
    runISOPCommand};
