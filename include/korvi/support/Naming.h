//===- Naming.h - Name choice and name hints ---*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Heuristics that decide which of two candidate names survives when
// operations are merged or replaced, and the carrying of "sv.namehint" across
// replacements.
//
// Names are read as `mlir::Operation::getAttr` reads them: an inherent
// attribute of the name wins (even when unset) over the discardable one, and
// an attribute that is not an `mlir::StringAttr` counts as absent.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_NAMING_H
#define KORVI_SUPPORT_NAMING_H

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/Value.h"
#include "llvm/ADT/StringRef.h"

namespace mlir {
class Operation;
class PatternRewriter;
} // namespace mlir

namespace korvi {

/// Whether `name` carries no information: it is empty or begins with "_T" or
/// "_WIRE" (case-sensitive).
bool isUselessName(llvm::StringRef name);

/// Returns the preferred of two names. A non-empty name beats the empty one;
/// a useful name beats a useless one; a name not beginning with "_" beats one
/// that does; then fewer "_" characters win, then the shorter name. `name`
/// wins a full tie, while `other` wins when both are useless or both begin
/// with "_".
llvm::StringRef chooseName(llvm::StringRef name, llvm::StringRef other);

/// Returns the preferred of two names as `chooseName` on their texts does; a
/// null attribute loses to any other, and two nulls give null.
mlir::StringAttr chooseName(mlir::StringAttr name, mlir::StringAttr other);

/// Returns the preferred of the names of two operations, where an operation's
/// name is its non-empty "name" attribute, else its "sv.namehint" attribute.
/// An operation without either loses; null when neither has one.
mlir::StringAttr chooseName(mlir::Operation *name, mlir::Operation *other);

/// Replaces the single result of `op` with `newValue` through `rewriter`.
/// Before that, if `op` has a string "sv.namehint" and `newValue` is defined
/// by an operation without any "sv.namehint", that operation receives `op`'s
/// hint as an in-place modification announced to the rewriter. An existing
/// hint is never overwritten.
void replaceOpAndCopyNamehint(mlir::PatternRewriter &rewriter,
                              mlir::Operation *op, mlir::Value newValue);

} // namespace korvi

#endif // KORVI_SUPPORT_NAMING_H
