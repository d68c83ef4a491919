//===- FVIntCommand.cpp - The 'fvint' subcommand of korvi-tool ------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `korvi-tool fvint 'EXPRESSION'` evaluates a constant SystemVerilog
// expression over four-valued literals and prints its value as a sized
// binary literal, or in the hexadecimal or decimal form a simulator's `%h`
// or `%0d` shows. `--file FILE` evaluates one expression per line.
//
//===----------------------------------------------------------------------===//

#include "Commands.h"
#include "korvi/support/ConstantExpression.h"
#include "korvi/support/TextParseError.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/Support/raw_ostream.h"

using namespace korvi;
using namespace korvi::tool;
using llvm::StringRef;

namespace {

/// The display character of a group of bits with unknowns, as a simulator's
/// `%h` and `%d` show it: "x" or "z" when every bit is X or every bit is Z,
/// else "X" when some bit is X, else "Z".
char getUnknownDigit(const FVInt &bits) {
  llvm::APInt x = bits.getUnknown() & ~bits.getValue();
  llvm::APInt z = bits.getUnknown() & bits.getValue();
  if (x.isAllOnes())
    return 'x';
  if (z.isAllOnes())
    return 'z';
  return x.isZero() ? 'Z' : 'X';
}

/// Writes `value` as a sized binary literal, digits grouped by four from the
/// right: `8'b10xz_0011`, or `4'sb1101` for a signed value.
void printLiteral(llvm::raw_ostream &os, const ConstantValue &result) {
  const FVInt &value = result.value;
  unsigned width = value.getBitWidth();
  os << width << (result.isSigned ? "'sb" : "'b");
  for (unsigned i = width; i-- > 0;) {
    os << "01xz"[static_cast<unsigned>(value.getBit(i))];
    if (i != 0 && i % 4 == 0)
      os << '_';
  }
}

/// Writes the hexadecimal digits `%h` shows: one per four bits, the top
/// digit holding what remains, none dropped.
void printHex(llvm::raw_ostream &os, const FVInt &value) {
  unsigned width = value.getBitWidth();
  for (unsigned top = width; top > 0;) {
    unsigned low = (top - 1) / 4 * 4;
    FVInt digit = value.extractBits(top - low, low);
    if (digit.hasUnknown())
      os << getUnknownDigit(digit);
    else
      os << "0123456789abcdef"[digit.getValue().getZExtValue()];
    top = low;
  }
}

/// Writes the decimal form `%0d` shows: the number, negative for a signed
/// value with its top bit set, or one character for a value with unknowns.
void printDecimal(llvm::raw_ostream &os, const ConstantValue &result) {
  const FVInt &value = result.value;
  if (value.hasUnknown()) {
    os << getUnknownDigit(value);
    return;
  }
  llvm::SmallString<64> digits;
  FVInt magnitude = value;
  if (result.isSigned && value.getValue().isNegative()) {
    os << '-';
    magnitude.negate();
  }
  magnitude.tryToString(digits, 10, /*upperCase=*/false);
  os << digits;
}

void printResult(llvm::raw_ostream &os, const ConstantValue &result,
                 StringRef radix) {
  if (radix == "hex")
    printHex(os, result.value);
  else if (radix == "dec")
    printDecimal(os, result);
  else
    printLiteral(os, result);
  os << '\n';
}

/// Evaluates `text`, which lies in `input`, and prints its value. Returns
/// false after reporting an error.
bool evaluateAndPrint(const InputFile &input, StringRef text, StringRef radix) {
  llvm::Expected<ConstantValue> result = evaluateConstantExpression(text);
  if (!result) {
    llvm::handleAllErrors(
        result.takeError(),
        [&](const TextParseError &error) {
          input.reportError(text.data() + error.getOffset(),
                            error.getMessage());
        },
        [&](const llvm::ErrorInfoBase &other) {
          reportError(other.message());
        });
    return false;
  }
  printResult(llvm::outs(), *result, radix);
  return true;
}

} // namespace

int korvi::tool::runFVIntCommand(llvm::ArrayRef<StringRef> args) {
  std::optional<StringRef> expression, path;
  StringRef radix = "bin";
  ArgumentParser parser(
      "fvint",
      "Evaluates a constant SystemVerilog expression over four-valued "
      "literals, with\nthe language's rules for widths and signedness, and "
      "prints its value as a sized\nbinary literal, or as '%h' or '%0d' "
      "shows it. An expression that starts with\n'-' is read as an "
      "expression; '--' before it also works.");
  parser.addPositional("EXPRESSION", "the expression, such as \"4'b10x1 + 1\"",
                       expression, /*required=*/false);
  parser.addOption("file", "FILE",
                   "evaluate each non-blank line of FILE ('-' for standard "
                   "input)",
                   path);
  parser.addChoiceOption("radix",
                         "print a sized binary literal (bin), or what '%h' "
                         "or '%0d' shows",
                         radix, {"bin", "hex", "dec"});
  if (std::optional<int> exitCode = parser.parse(args))
    return *exitCode;
  if (expression.has_value() == path.has_value())
    return parser.usageError("needs either an expression or '--file FILE'");

  if (expression) {
    InputFile input(*expression, "<expression>");
    return evaluateAndPrint(input, input.getBuffer(), radix)
               ? 0
               : kDataErrorExitCode;
  }

  std::unique_ptr<InputFile> input = InputFile::open(*path);
  if (!input)
    return kDataErrorExitCode;
  bool failed = false;
  StringRef rest = input->getBuffer();
  while (!rest.empty()) {
    auto [line, next] = rest.split('\n');
    rest = next;
    if (!line.trim().empty() && !evaluateAndPrint(*input, line, radix))
      failed = true;
  }
  return failed ? kDataErrorExitCode : 0;
}
