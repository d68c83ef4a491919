//===- JSONNumber.h - JSON numbers and their attributes ---------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Shared by the JSON readers and the conversion of JSON values to attributes:
// a number as read, and the attribute it becomes. Private to the library.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_LIB_SUPPORT_JSONNUMBER_H
#define KORVI_LIB_SUPPORT_JSONNUMBER_H

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "llvm/Support/ErrorHandling.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace korvi::detail {

/// A JSON number as read: a signed or unsigned 64-bit integer when the text is
/// an integer that fits one (signed preferred), a double otherwise.
struct JSONNumber {
  enum Kind { Signed, Unsigned, Double };
  Kind kind;
  int64_t signedValue = 0;
  uint64_t unsignedValue = 0;
  double doubleValue = 0;

  static JSONNumber getSigned(int64_t value) { return {Signed, value, 0, 0}; }
  static JSONNumber getUnsigned(uint64_t value) {
    return {Unsigned, 0, value, 0};
  }
  static JSONNumber getDouble(double value) { return {Double, 0, 0, value}; }
};

/// Returns `number` as an integer if its fractional part (as split by
/// `modf`) is zero and its integral part lies in [-2^63, 2^63).
inline std::optional<int64_t> getIntegralValue(double number) {
  double integral;
  if (std::modf(number, &integral) != 0.0 || !(integral >= -0x1p63) ||
      !(integral < 0x1p63))
    return std::nullopt;
  return static_cast<int64_t>(integral);
}

/// Builds the attribute of a JSON number: a 64-bit signless integer for
/// integers in [-2^63, 2^63) (doubles without fraction included), an f64
/// float for everything else.
inline mlir::Attribute getNumberAttr(const JSONNumber &number,
                                     mlir::Type i64Type, mlir::Type f64Type) {
  switch (number.kind) {
  case JSONNumber::Signed:
    return mlir::IntegerAttr::get(i64Type, number.signedValue);
  case JSONNumber::Unsigned:
    if (number.unsignedValue < (uint64_t(1) << 63))
      return mlir::IntegerAttr::get(i64Type,
                                    static_cast<int64_t>(number.unsignedValue));
    return mlir::FloatAttr::get(f64Type,
                                static_cast<double>(number.unsignedValue));
  case JSONNumber::Double:
    if (std::optional<int64_t> integer = getIntegralValue(number.doubleValue))
      return mlir::IntegerAttr::get(i64Type, *integer);
    return mlir::FloatAttr::get(f64Type, number.doubleValue);
  }
  llvm_unreachable("unknown number kind");
}

} // namespace korvi::detail

#endif // KORVI_LIB_SUPPORT_JSONNUMBER_H
