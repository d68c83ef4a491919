//===- BackedgeBuilder.h - Backedges and the value mapper ---*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Placeholder values for IR that is built out of order: a value can be used
// before the operation that defines it exists, and is set to the real value
// later. The value mapper maps the values of old IR to their replacements and
// hands out placeholders for replacements that do not exist yet.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_BACKEDGEBUILDER_H
#define KORVI_SUPPORT_BACKEDGEBUILDER_H

#include "mlir/IR/Location.h"
#include "mlir/IR/Value.h"
#include "mlir/IR/ValueRange.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/SmallVector.h"

#include <variant>

namespace mlir {
class OpBuilder;
class PatternRewriter;
} // namespace mlir

namespace korvi {

/// A placeholder for a value that is defined later. Until `setValue` runs, a
/// backedge stands for the single result of its placeholder operation (an
/// operand-less `mlir::UnrealizedConversionCastOp`), which callers may use as
/// an operand at once; afterwards it stands for the value it was set to.
/// A backedge is a small copyable handle; the `BackedgeBuilder` that created
/// it owns the placeholder operation.
class Backedge {
public:
  /// An empty backedge that stands for no value.
  Backedge() = default;
  /// A backedge standing for the first result of the placeholder `op`.
  explicit Backedge(mlir::Operation *op);

  /// The placeholder's result before `setValue`, the real value after it.
  operator mlir::Value() const { return value; }

  /// Whether `setValue` has run.
  bool isSet() const { return set; }

  /// Moves every use of the placeholder's result to `newValue` and makes the
  /// backedge stand for `newValue`. The placeholder operation stays in the IR
  /// until its builder clears it. A backedge is set once: a second call would
  /// move the uses of the value it was set to. The uses are moved directly,
  /// without notifying any rewriter; and a backedge must not be set after its
  /// builder has erased the placeholder. An empty backedge only records
  /// `newValue`.
  void setValue(mlir::Value newValue);

private:
  mlir::Value value;
  bool set = false;
};

/// Creates backedges at a builder's insertion point and keeps the list of
/// their placeholder operations. When the list is cleared (explicitly or on
/// destruction), placeholders without uses are erased and every placeholder
/// still in use is reported as an error.
class BackedgeBuilder {
public:
  /// Creates placeholders through `builder`; `loc` is the default location of
  /// new placeholders and the location of the summary remark.
  BackedgeBuilder(mlir::OpBuilder &builder, mlir::Location loc);
  /// Creates placeholders through `rewriter` and erases them through it, so
  /// that the rewriter sees every creation and erasure.
  BackedgeBuilder(mlir::PatternRewriter &rewriter, mlir::Location loc);
  /// Runs `clearOrEmitError` and ignores its result.
  ~BackedgeBuilder();

  BackedgeBuilder(const BackedgeBuilder &) = delete;
  BackedgeBuilder &operator=(const BackedgeBuilder &) = delete;

  /// Returns a new, unset backedge of type `type`, whose placeholder is
  /// created at the builder's current insertion point at `optionalLoc`, or at
  /// the default location when `optionalLoc` is null. The insertion point is
  /// neither changed nor saved.
  Backedge get(mlir::Type type, mlir::LocationAttr optionalLoc = {});

  /// Forgets every placeholder created so far without erasing or checking
  /// it; the placeholders stay in the IR as they are.
  void abandon();

  /// Settles every placeholder created since the last clear, in creation
  /// order: one without uses is erased (through the rewriter when there is
  /// one); one still in use gets the error "backedge of type <type> still in
  /// use" at its location, with one note "used by <op>" per use in use-list
  /// order, and stays in the IR. If any was still in use, the remark
  /// "abandoned <n> backedges" follows at the default location and the result
  /// is false; otherwise the result is true. The list is empty afterwards.
  bool clearOrEmitError();

private:
  mlir::OpBuilder &builder;
  mlir::PatternRewriter *rewriter;
  mlir::Location loc;
  llvm::SmallVector<mlir::Operation *, 16> edges;
};

/// Maps the values of old IR to their replacements while the new IR is built
/// in an order in which a replacement may be needed before it exists. Looking
/// up a value without a replacement yields a backedge placeholder, which the
/// later `set` of that value resolves.
class ValueMapper {
public:
  /// Converts the type of an old value to the type of its replacement.
  using TypeConverter = llvm::function_ref<mlir::Type(mlir::Type)>;

  /// A mapper creating its placeholders through `backedgeBuilder`, which must
  /// outlive every use of the mapper. The builder is to be cleared only once
  /// the mapping is complete: `set` of a value whose unused placeholder has
  /// been erased by a clear is not allowed.
  explicit ValueMapper(BackedgeBuilder *backedgeBuilder)
      : backedgeBuilder(backedgeBuilder) {}

  /// Returns the replacement of `from`. If there is none yet, creates one
  /// placeholder of type `typeConverter(from.getType())` at the backedge
  /// builder's default location and returns it, and every later lookup
  /// returns the same placeholder until `from` is set.
  mlir::Value get(mlir::Value from, TypeConverter typeConverter = keepType);
  /// Looks up each value of `from` in order, one result per input.
  llvm::SmallVector<mlir::Value> get(mlir::ValueRange from,
                                     TypeConverter typeConverter = keepType);

  /// Records `to` as the replacement of `from`, replacing any earlier one. If
  /// `from` was looked up before, every use of its placeholder moves to `to`.
  /// `replace` states whether the caller expects to replace an existing
  /// mapping; it does not change the outcome.
  void set(mlir::Value from, mlir::Value to, bool replace = false);
  /// Sets pairs from `from` and `to` in order, up to the end of the shorter
  /// range.
  void set(mlir::ValueRange from, mlir::ValueRange to, bool replace = false);

private:
  static mlir::Type keepType(mlir::Type type) { return type; }

  BackedgeBuilder *backedgeBuilder;
  llvm::DenseMap<mlir::Value, std::variant<mlir::Value, Backedge>> mapping;
};

} // namespace korvi

#endif // KORVI_SUPPORT_BACKEDGEBUILDER_H
