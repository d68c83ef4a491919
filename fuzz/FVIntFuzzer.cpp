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
// read back from those digits.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FVInt.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/Support/ErrorHandling.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using korvi::FVInt;

namespace {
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
