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

#include "korvi/support/TruthTable.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <optional>

using namespace korvi;
using namespace korvi::tool;
using llvm::APInt;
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
}

/// Returns the table of `numInputs` inputs and `numOutputs` outputs written
/// in `hex`, or reports the error and returns nothing.
std::optional<BinaryTruthTable> parseTable(StringRef hex, unsigned numInputs,
                                           unsigned numOutputs) {
  StringRef digits = hex;
  if (digits.starts_with_insensitive("0x"))
    digits = digits.drop_front(2);
  if (digits.empty()) {
    reportError("the truth table '" + hex + "' has no hexadecimal digits");
    return std::nullopt;
  }
  size_t bad = digits.find_if_not(llvm::isHexDigit);
  if (bad != StringRef::npos) {
    reportError("the truth table has the invalid hexadecimal digit '" +
                digits.substr(bad, 1) + "' at position " +
                llvm::Twine(hex.size() - digits.size() + bad + 1));
    return std::nullopt;
  }

  unsigned width = numOutputs << numInputs;
  size_t expectedDigits = (width + 3) / 4;
  APInt value;
  bool fits = digits.size() == expectedDigits &&
              !digits.getAsInteger(16, value) && value.getActiveBits() <= width;
  if (!fits) {
    reportError("the truth table of " + llvm::Twine(numInputs) + " input" +
                (numInputs == 1 ? "" : "s") + " and " +
                llvm::Twine(numOutputs) + " output" +
                (numOutputs == 1 ? "" : "s") + " has " + llvm::Twine(width) +
                " bit" + (width == 1 ? "" : "s") + ", written with " +
                llvm::Twine(expectedDigits) + " hexadecimal digit" +
                (expectedDigits == 1 ? "" : "s") +
                (digits.size() == expectedDigits
                     ? llvm::Twine(", but the value is wider")
                     : ", got " + llvm::Twine(digits.size())));
    return std::nullopt;
  }
  return BinaryTruthTable(numInputs, numOutputs, value.zextOrTrunc(width));
}

/// Writes the sum of products as "x0 & ~x1 | x2"; "1" is the empty product
/// and "0" the empty sum.
void printSumOfProducts(const SOPForm &sop, llvm::raw_ostream &os) {
  if (sop.cubes.empty()) {
    os << "0\n";
    return;
  }
  llvm::ListSeparator cubeSeparator(" | ");
  for (const Cube &cube : sop.cubes) {
    os << cubeSeparator;
    if (cube.mask == 0) {
      os << '1';
      continue;
    }
    llvm::ListSeparator literalSeparator(" & ");
    for (unsigned var = 0; var != sop.numVars; ++var)
      if ((cube.mask >> var) & 1U)
        os << literalSeparator << (((cube.inverted >> var) & 1U) ? "~" : "")
           << 'x' << var;
  }
  os << '\n';
}

/// Writes the sum of products as a Berkeley PLA file with one output `f`:
/// input column i is x_i, '1' a positive literal, '0' a complemented one and
/// '-' an absent variable.
void printPLA(const SOPForm &sop, llvm::raw_ostream &os) {
  os << ".i " << sop.numVars << "\n.o 1\n";
  if (sop.numVars != 0) {
    os << ".ilb";
    for (unsigned var = 0; var != sop.numVars; ++var)
      os << " x" << var;
    os << '\n';
  }
  os << ".ob f\n.p " << sop.cubes.size() << '\n';
  for (const Cube &cube : sop.cubes) {
    for (unsigned var = 0; var != sop.numVars; ++var)
      os << (((cube.mask >> var) & 1U) == 0       ? '-'
             : ((cube.inverted >> var) & 1U) != 0 ? '0'
                                                  : '1');
    os << " 1\n";
  }
  os << ".e\n";
}
} // namespace

int korvi::tool::runNPNCommand(ArrayRef<StringRef> args) {
  BooleanArguments parsed;
  ArgumentParser parser("npn", "Prints the NPN canonical form of a truth "
                               "table: the table, the input permutation, "
                               "the\ninput negations and the output "
                               "negations.");
  addTableArguments(parser, parsed, kMaxNPNInputs);
  parser.addOption("outputs", "M", "the number of outputs, 1 by default",
                   parsed.numOutputs, 1, kMaxNPNOutputs);
  if (std::optional<int> exitCode = parser.parse(args))
    return *exitCode;
  if (!parsed.numInputs)
    return parser.usageError("missing option --inputs N");
  std::optional<BinaryTruthTable> tt =
      parseTable(*parsed.hex, *parsed.numInputs, parsed.numOutputs.value_or(1));
  if (!tt)
    return kDataErrorExitCode;
  NPNClass::computeNPNCanonicalForm(*tt).dump(llvm::outs());
  return 0;
}

int korvi::tool::runISOPCommand(ArrayRef<StringRef> args) {
  BooleanArguments parsed;
  ArgumentParser parser("isop", "Prints an irredundant sum of products of a "
                                "single-output truth table.");
  addTableArguments(parser, parsed, kMaxISOPInputs);
  parser.addFlag("pla", "print a Berkeley PLA file instead", parsed.pla);
  if (std::optional<int> exitCode = parser.parse(args))
    return *exitCode;
  if (!parsed.numInputs)
    return parser.usageError("missing option --inputs N");
  std::optional<BinaryTruthTable> tt =
      parseTable(*parsed.hex, *parsed.numInputs, /*numOutputs=*/1);
  if (!tt)
    return kDataErrorExitCode;
  SOPForm sop = extractISOP(tt->table, tt->numInputs);
  if (parsed.pla)
    printPLA(sop, llvm::outs());
  else
    printSumOfProducts(sop, llvm::outs());
  return 0;
}
