//===- FieldRef.h - A reference to a field inside a value -------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// A `FieldRef` names one field of an aggregate value: the value together with
// a field ID numbering the value's fields.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_FIELDREF_H
#define KORVI_SUPPORT_FIELDREF_H

#include "mlir/IR/Value.h"

namespace korvi {

/// A reference to the field with ID `fieldID` inside `value`. Field ID 0 names
/// the whole value.
class FieldRef {
public:
  FieldRef() = default;
  FieldRef(mlir::Value value, unsigned fieldID)
      : value(value), fieldID(fieldID) {}

  mlir::Value getValue() const { return value; }
  unsigned getFieldID() const { return fieldID; }

  /// Returns the operation that defines the value; for a block argument, the
  /// operation that owns the argument's block (null for a detached block).
  mlir::Operation *getDefiningOp() const;

  bool operator==(const FieldRef &other) const {
    return value == other.value && fieldID == other.fieldID;
  }
  bool operator!=(const FieldRef &other) const { return !(*this == other); }

private:
  mlir::Value value;
  unsigned fieldID = 0;
};

} // namespace korvi

#endif // KORVI_SUPPORT_FIELDREF_H
