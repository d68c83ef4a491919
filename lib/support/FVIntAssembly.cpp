//===- FVIntAssembly.cpp - Four-valued constants in MLIR assembly ---------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FVInt.h"

#include "mlir/IR/OpImplementation.h"
#include "llvm/ADT/SmallString.h"

using namespace korvi;
using llvm::APInt;

llvm::ParseResult korvi::parseFVInt(mlir::AsmParser &parser, FVInt &result) {
  llvm::SMLoc loc = parser.getCurrentLocation();
  llvm::StringRef keyword;
  if (succeeded(parser.parseOptionalKeyword(&keyword))) {
    if (keyword.empty() || (keyword.front() != 'b' && keyword.front() != 'h'))
      return parser.emitError(loc, "expected `b` or `h` prefix");
    unsigned radix = keyword.front() == 'b' ? 2 : 16;
    std::optional<FVInt> digits =
        FVInt::tryFromString(keyword.drop_front(), radix);
    if (!digits)
      return parser.emitError(loc)
             << "expected base-" << radix << " four-valued integer";
    // One known-0 bit on top keeps the constant from reading as negative.
    result = digits->zext(digits->getBitWidth() + 1);
    return llvm::success();
  }

  APInt value;
  if (parser.parseInteger(value))
    return llvm::failure();
  result = FVInt(value);
  return llvm::success();
}

void korvi::printFVInt(mlir::AsmPrinter &printer, const FVInt &fvint) {
  llvm::raw_ostream &os = printer.getStream();
  llvm::SmallString<32> digits;
  unsigned bitWidth = fvint.getBitWidth();
  if (bitWidth >= 2 && fvint.getBit(bitWidth - 1) == FVInt::Bit::One) {
    FVInt negated = fvint;
    negated.negate();
    if (negated.tryToString(digits, 10, /*upperCase=*/true)) {
      os << '-' << digits;
      return;
    }
  }
  if (fvint.tryToString(digits, 10, /*upperCase=*/true)) {
    os << digits;
    return;
  }
  if (fvint.tryToString(digits, 16, /*upperCase=*/true)) {
    os << 'h' << digits;
    return;
  }
  fvint.tryToString(digits, 2, /*upperCase=*/true);
  os << 'b' << digits;
}
