//===- ConstantExpressionFuzzer.cpp - Fuzz constant expressions ---------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Evaluates arbitrary text as a constant expression, with the names A (8-bit
// unsigned), S (one signed X bit) and Z (a wide unknown) defined. Evaluation
// must never crash, and an error must lie within the text.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/ConstantExpression.h"
#include "korvi/support/TextParseError.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/ErrorHandling.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {
/// Whether `text` holds a number of five or more decimal digits. Such a size
/// or replication count makes values of up to 2^24 bits, whose products,
/// quotients and powers take seconds to minutes: correct, but time the fuzzer
/// spends better elsewhere.
bool hasLongDecimal(llvm::StringRef text) {
  unsigned digits = 0;
  for (char c : text) {
    if (llvm::isDigit(c))
      ++digits;
    else if (c != '_')
      digits = 0;
    if (digits >= 5)
      return true;
  }
  return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Keep each input cheap: a few hundred characters already reach every
  // operator and the nesting limit.
  llvm::StringRef input(reinterpret_cast<const char *>(data), size);
  if (size > 512 || hasLongDecimal(input))
    return 0;
  auto resolve =
      [](llvm::StringRef name) -> std::optional<korvi::ConstantValue> {
    if (name == "A")
      return korvi::ConstantValue{korvi::FVInt(llvm::APInt(8, 200)), false};
    if (name == "S")
      return korvi::ConstantValue{korvi::FVInt::getAllX(1), true};
    if (name == "Z")
      return korvi::ConstantValue{korvi::FVInt::getAllX(200), false};
    return std::nullopt;
  };
  llvm::Expected<korvi::ConstantValue> value =
      korvi::evaluateConstantExpression(input, resolve);
  if (value)
    return 0;
  llvm::handleAllErrors(
      value.takeError(), [&](const korvi::TextParseError &error) {
        if (error.getOffset() > size)
          llvm::report_fatal_error("an error reported outside the text");
      });
  return 0;
}
