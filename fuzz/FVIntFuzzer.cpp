//===- FVIntFuzzer.cpp - Fuzz four-valued digit strings -------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The first byte picks a radix from 2 to 36 (and the letter case used when
// printing), the rest is read as digits. Reading must never crash. A value
// read must print in every power-of-two radix that can represent it, and the
// printed digits must read back to the same bits. A fully known value must
// print in decimal as APInt prints it, long ones by divide and conquer, and
// read back from those digits. Its `$display` forms must hold one digit per
// group of bits, the `0`-flag forms must be the full forms without their
// leading zeros, and the decimal of a fully known value must be its digits.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FVInt.h"
#include "korvi/support/FVIntDisplay.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

using korvi::FVInt;

namespace {
/// `value` as `printDisplayForm` writes it.
std::string display(const FVInt &value, bool isSigned,
                    korvi::DisplayRadix radix, bool minimumWidth) {
  std::string text;
  llvm::raw_string_ostream os(text);
  korvi::printDisplayForm(os, value, isSigned, radix, minimumWidth);
  return text;
}

/// Checks the display forms of `value` against each other.
void checkDisplayForms(const FVInt &value, bool isSigned) {
  using korvi::DisplayRadix;
  for (auto [radix, bitsPerDigit] :
       {std::pair(DisplayRadix::Binary, 1u), std::pair(DisplayRadix::Octal, 3u),
        std::pair(DisplayRadix::Hexadecimal, 4u)}) {
    std::string full = display(value, isSigned, radix, false);
    unsigned width = std::max(value.getBitWidth(), 1u);
    if (full.size() != (width + bitsPerDigit - 1) / bitsPerDigit)
      llvm::report_fatal_error("display digits miss a group of bits");
    llvm::StringRef stripped = llvm::StringRef(full).ltrim('0');
    if (stripped.empty())
      stripped = "0";
    if (display(value, isSigned, radix, true) != stripped)
      llvm::report_fatal_error("the 0 flag kept or dropped other digits");
  }
  std::string decimal = display(value, isSigned, DisplayRadix::Decimal, true);
  if (llvm::StringRef(display(value, isSigned, DisplayRadix::Decimal, false))
          .ltrim(' ') != decimal)
    llvm::report_fatal_error("the decimal field holds other text");
  if (!value.hasUnknown() && !isSigned && value.getBitWidth() > 0) {
    llvm::SmallString<64> digits;
    value.tryToString(digits, 10, /*upperCase=*/false);
    if (decimal != digits)
      llvm::report_fatal_error("display decimal differs from the digits");
  }
}

/// Returns `value` zero-extended to `width` bits, which is at least its own.
FVInt widen(const FVInt &value, unsigned width) {
  return value.getBitWidth() == width ? value : value.zext(width);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  unsigned radix = 2 + data[0] % 35;
  bool upperCase = data[0] & 0x80;
  llvm::StringRef text(reinterpret_cast<const char *>(data + 1), size - 1);

  std::optional<FVInt> value = FVInt::tryFromString(text, radix);
  if (!value)
    return 0;

  for (unsigned printRadix : {2u, 4u, 8u, 16u, 32u}) {
    llvm::SmallString<64> digits;
    if (!value->tryToString(digits, printRadix, upperCase))
      continue;
    std::optional<FVInt> reread = FVInt::tryFromString(digits, printRadix);
    if (!reread)
      llvm::report_fatal_error("printed digits do not read back");
    unsigned width = std::max(value->getBitWidth(), reread->getBitWidth());
    if (widen(*value, width) != widen(*reread, width))
      llvm::report_fatal_error("printed digits read back to other bits");
  }
  checkDisplayForms(*value, /*isSigned=*/upperCase);
  if (!value->hasUnknown()) {
    llvm::SmallString<64> digits, expected;
    value->tryToString(digits, 10, upperCase);
    value->getValue().toString(expected, 10, /*Signed=*/false);
    if (digits != expected)
      llvm::report_fatal_error("decimal digits differ from APInt's");
    std::optional<FVInt> reread = FVInt::tryFromString(digits, 10);
    unsigned width = std::max(value->getBitWidth(), reread->getBitWidth());
    if (widen(*value, width) != widen(*reread, width))
      llvm::report_fatal_error("decimal digits read back to other bits");
  }
  return 0;
}
