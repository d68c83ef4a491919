//===- TruthTableText.cpp - Truth tables and sums of products as text -----===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/TruthTable.h"

#include "korvi/support/TextParseError.h"

#include "llvm/ADT/StringExtras.h"

#include <cassert>
#include <cstdint>
#include <string>

using namespace korvi;
using llvm::APInt;
using llvm::StringRef;
using llvm::Twine;

namespace {
/// How a radix is named in messages and what it accepts.
struct Radix {
  unsigned bitsPerDigit;
  // Optional in the input and matched without regard to case. Only the radix's own prefix is
  // dropped, so the hexadecimal reader takes "0b1" as the three digits 0, b and 1.
  StringRef prefix;
  StringRef name;
  // A plain function pointer, so the lambdas stored here must not capture anything.
  bool (*isDigit)(char);
};

constexpr Radix kHexadecimal = {4, "0x", "hexadecimal",
                                [](char c) { return llvm::isHexDigit(c); }};
constexpr Radix kBinary = {1, "0b", "binary",
                           [](char c) { return c == '0' || c == '1'; }};

/// Returns `count` followed by `noun`, plural unless `count` is 1.
std::string counted(uint64_t count, StringRef noun) {
  return (Twine(count) + " " + noun + (count == 1 ? "" : "s")).str();
}

llvm::Expected<BinaryTruthTable> parseTable(StringRef text, unsigned numInputs,
                                            unsigned numOutputs,
                                            const Radix &radix) {
  // The product is formed in 64 bits so that an overflow shows here instead of wrapping in the
  // 32-bit shift that follows.
  assert(numInputs < 32 && (uint64_t(numOutputs) << numInputs) <= UINT32_MAX &&
         "the table width must fit in 32 bits");
  unsigned width = numOutputs << numInputs;
  StringRef digits = text;
  if (digits.starts_with_insensitive(radix.prefix))
    digits = digits.drop_front(radix.prefix.size());
  // A width of zero arises only from zero outputs, and the empty text is then the one valid
  // spelling. This has to come before the general test for missing digits, which would reject it.
  if (digits.empty() && width == 0)
    return BinaryTruthTable(numInputs, numOutputs);
  if (digits.empty())
    return makeTextParseError(text, digits.begin(),
                              "the truth table '" + text + "' has no " +
                                  radix.name + " digits");
  // Looking for a bad character before converting lets the error point at that character;
  // `getAsInteger` reports only that it failed.
  size_t bad = digits.find_if_not(radix.isDigit);
  if (bad != StringRef::npos) {
    // A control or non-ASCII byte is shown escaped, not written raw.
    std::string digit;
    llvm::raw_string_ostream os(digit);
    llvm::printEscapedString(digits.substr(bad, 1), os);
    // The position counts from 1 at the start of `text`, prefix included: in "0x1g" the bad digit
    // is at position 4.
    return makeTextParseError(
        text, digits.begin() + bad,
        "the truth table has the invalid " + radix.name + " digit '" + digit +
            "' at position " + Twine(digits.begin() + bad - text.begin() + 1));
  }

  // Rounded up, so a 2-bit table still takes one hexadecimal digit.
  size_t expectedDigits = (width + radix.bitsPerDigit - 1) / radix.bitsPerDigit;
  APInt value;
  // The digit count must match exactly, so leading zeros are required. `getAsInteger` returns true
  // on failure. The active-bit test catches a top digit that is too large: for a 2-bit table "3"
  // fits, while "4" needs three bits. After it, `zextOrTrunc` can drop only zeros.
  if (digits.size() == expectedDigits &&
      !digits.getAsInteger(1U << radix.bitsPerDigit, value) &&
      value.getActiveBits() <= width)
    return BinaryTruthTable(numInputs, numOutputs, value.zextOrTrunc(width));
  return makeTextParseError(
      text, digits.begin(),
      "the truth table of " + counted(numInputs, "input") + " and " +
          counted(numOutputs, "output") + " has " + counted(width, "bit") +
          ", written with " +
          counted(expectedDigits, (radix.name + " digit").str()) +
          (digits.size() == expectedDigits ? Twine(", but the value is wider")
                                           : ", got " + Twine(digits.size())));
}

void printTable(const BinaryTruthTable &tt, llvm::raw_ostream &os,
                unsigned bitsPerDigit) {
  unsigned width = tt.table.getBitWidth();
  // Digits go out most significant first, in the order and number `parseTable` expects. The
  // decrement sits in the condition so that the unsigned index ends at 0 without wrapping in the
  // body.
  for (unsigned digit = (width + bitsPerDigit - 1) / bitsPerDigit;
       digit-- > 0;) {
    unsigned start = digit * bitsPerDigit;
    // The top digit may cover fewer bits than the others, and extracting past the width is not
    // allowed.
    unsigned count = std::min(bitsPerDigit, width - start);
    os << llvm::hexdigit(
        static_cast<unsigned>(tt.table.extractBitsAsZExtValue(count, start)),
        /*LowerCase=*/true);
  }
}
} // namespace

llvm::Expected<BinaryTruthTable>
korvi::parseTruthTableHex(StringRef text, unsigned numInputs,
                          unsigned numOutputs) {
  return parseTable(text, numInputs, numOutputs, kHexadecimal);
}

llvm::Expected<BinaryTruthTable>
korvi::parseTruthTableBinary(StringRef text, unsigned numInputs,
                             unsigned numOutputs) {
  return parseTable(text, numInputs, numOutputs, kBinary);
}

void korvi::printTruthTableHex(const BinaryTruthTable &tt,
                               llvm::raw_ostream &os) {
  printTable(tt, os, 4);
}

void korvi::printTruthTableBinary(const BinaryTruthTable &tt,
                                  llvm::raw_ostream &os) {
  printTable(tt, os, 1);
}

void korvi::printSumOfProducts(const SOPForm &sop, llvm::raw_ostream &os) {
  if (sop.cubes.empty()) {
    os << '0';
    return;
  }
  llvm::ListSeparator cubeSeparator(" | ");
  for (const Cube &cube : sop.cubes) {
    os << cubeSeparator;
    // A cube without literals is constant true; the literal loop would print nothing for it.
    if (cube.mask == 0) {
      os << '1';
      continue;
    }
    // Made anew for each cube, so that its first literal gets no separator. Mask 0b101 with
    // inverted 0b100 prints "x0 & ~x2".
    llvm::ListSeparator literalSeparator(" & ");
    for (unsigned var = 0; var != sop.numVars; ++var)
      if ((cube.mask >> var) & 1U)
        os << literalSeparator << (((cube.inverted >> var) & 1U) ? "~" : "")
           << 'x' << var;
  }
}

void korvi::printPLA(const SOPForm &sop, llvm::raw_ostream &os,
                     const SOPForm *dontCares) {
  bool withDontCares = dontCares && !dontCares->cubes.empty();
  os << ".i " << sop.numVars << "\n.o 1\n";
  if (sop.numVars != 0) {
    os << ".ilb";
    for (unsigned var = 0; var != sop.numVars; ++var)
      os << " x" << var;
    os << '\n';
  }
  os << ".ob f\n";
  if (withDontCares)
    os << ".type fd\n";
  // The count must equal the number of rows written below, so it includes the don't-care cubes
  // exactly when they are printed.
  os << ".p "
     << sop.cubes.size() + (withDontCares ? dontCares->cubes.size() : 0)
     << '\n';
  // Both covers use the column count of `sop`, so `dontCares` must range over the same variables.
  // x0 is the leftmost column: mask 0b101 with inverted 0b100 over three variables gives "1-0".
  auto printCubes = [&](const SOPForm &cubes, char output) {
    for (const Cube &cube : cubes.cubes) {
      for (unsigned var = 0; var != sop.numVars; ++var)
        os << (((cube.mask >> var) & 1U) == 0       ? '-'
               : ((cube.inverted >> var) & 1U) != 0 ? '0'
                                                    : '1');
      os << ' ' << output << '\n';
    }
  };
  printCubes(sop, '1');
  if (withDontCares)
    printCubes(*dontCares, '-');
  os << ".e\n";
}
