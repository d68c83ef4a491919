//===- LoweringOptions.h - SystemVerilog lowering options -------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `LoweringOptions` holds the switches that steer how hardware IR is lowered
// to, and printed as, SystemVerilog. It reads and writes the option string
// (comma-separated items, each a flag name or a `key=value` pair) and stores it
// on the top-level module as the "korvi.loweringOptions" string attribute.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_LOWERINGOPTIONS_H
#define KORVI_SUPPORT_LOWERINGOPTIONS_H

#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/Twine.h"

#include <string>

namespace mlir {
class ModuleOp;
class StringAttr;
} // namespace mlir

namespace korvi {

/// The SystemVerilog lowering options: a plain copyable value. The option set
/// only stores the values; the emitter and the lowering passes decide what
/// each option does to the output. Every constructor starts from the defaults
/// below.
struct LoweringOptions {
  /// How source locations are printed.
  enum LocationInfoStyle {
    /// "plain", the default.
    Plain = 0,
    /// "wrapInAtSquareBracket".
    WrapInAtSquareBracket = 1,
    /// "none".
    None = 2,
  };

  /// The bit flags of `wireSpillingHeuristicSet`; a heuristic is on when its
  /// bit is set.
  enum WireSpillingHeuristic : unsigned {
    /// "spillLargeTermsWithNamehints".
    SpillLargeTermsWithNamehints = 1 << 0,
  };

  /// Receives one message per faulty item of an option string.
  using ErrorHandlerT = llvm::function_ref<void(llvm::Twine)>;

  /// The defaults of the numeric options; a bad value in an option string
  /// resets the option to its default.
  static constexpr unsigned kDefaultMaximumNumberOfTermsPerExpression = 256;
  static constexpr unsigned kDefaultEmittedLineLength = 90;
  static constexpr unsigned kDefaultWireSpillingNamehintTermLimit = 3;

  /// The name of the module attribute that stores the option string.
  static constexpr llvm::StringLiteral kAttributeName = "korvi.loweringOptions";

  /// Builds the default option set.
  LoweringOptions() = default;

  /// Builds the default option set, then applies `options` with `parse`.
  LoweringOptions(llvm::StringRef options, ErrorHandlerT errorHandler);

  /// Builds the default option set, then applies the option string stored on
  /// `module` with `parseFromAttribute`.
  explicit LoweringOptions(mlir::ModuleOp module);

  /// Applies the items of `options`, left to right, on top of the current
  /// values. Items are separated by "," and trimmed of " \t\n\v\f\r"; empty
  /// items are skipped. A flag name (exact and case-sensitive) sets its flag; a
  /// key ending in "=" sets its option from the rest of the item; for a valued
  /// option named twice the later item wins. Each faulty item costs one call of
  /// `errorHandler` and parsing goes on: an unknown item changes nothing, a bad
  /// number resets its option to the default, and a bad location style or
  /// heuristic leaves its option unchanged.
  void parse(llvm::StringRef options, ErrorHandlerT errorHandler);

  /// Returns the canonical option string: the items of the options that differ
  /// from their defaults, in a fixed order, separated by "," without spaces.
  /// It is empty when every option is at its default, and `parse` of it into a
  /// default set reproduces every option.
  std::string toString() const;

  /// Applies the option string stored on `module` with `parse`, on top of the
  /// current values; every faulty item is reported as an error diagnostic on
  /// the module. Does nothing when the module has no such string attribute.
  void parseFromAttribute(mlir::ModuleOp module);

  /// Returns the "korvi.loweringOptions" attribute of `module`, or null when it
  /// is missing or not a string attribute.
  static mlir::StringAttr getAttributeFrom(mlir::ModuleOp module);

  /// Stores `toString()` on `module` as the "korvi.loweringOptions" string
  /// attribute, replacing any earlier value; the attribute is set even when
  /// every option is at its default.
  void setAsAttribute(mlir::ModuleOp module);

  /// No always_comb blocks.
  bool noAlwaysComb = false;
  /// Expressions allowed inside event controls.
  bool exprInEventControl = false;
  /// No packed arrays.
  bool disallowPackedArrays = false;
  /// No assignments of whole packed structs.
  bool disallowPackedStructAssignments = false;
  /// No local variables.
  bool disallowLocalVariables = false;
  /// Labels on verification statements.
  bool verifLabels = false;
  /// Bound on the terms of one expression.
  unsigned maximumNumberOfTermsPerExpression =
      kDefaultMaximumNumberOfTermsPerExpression;
  /// Target length of emitted lines.
  unsigned emittedLineLength = kDefaultEmittedLineLength;
  /// Bit casts written out explicitly.
  bool explicitBitcast = false;
  /// Replicated operations emitted into a header.
  bool emitReplicatedOpsToHeader = false;
  /// How source locations are printed.
  LocationInfoStyle locationInfoStyle = Plain;
  /// Each port gets a declaration of its own.
  bool disallowPortDeclSharing = false;
  /// Debug information printed.
  bool printDebugInfo = false;
  /// Multiplexers not inlined into expressions.
  bool disallowMuxInlining = false;
  /// The enabled `WireSpillingHeuristic` bits.
  unsigned wireSpillingHeuristicSet = 0;
  /// Term limit of the name-hint spilling heuristic.
  unsigned wireSpillingNamehintTermLimit =
      kDefaultWireSpillingNamehintTermLimit;
  /// No expressions inlined into port connections.
  bool disallowExpressionInliningInPorts = false;
  /// Array indexing in a form that avoids a constant-propagation fault of the
  /// Vivado tool.
  bool mitigateVivadoArrayIndexConstPropBug = false;
  /// The wire keyword in port declarations.
  bool emitWireInPorts = false;
  /// Comments for bind statements.
  bool emitBindComments = false;
  /// No version comment in the output.
  bool omitVersionComment = false;
  /// Keywords treated without regard to case.
  bool caseInsensitiveKeywords = false;
  /// Verilog locations emitted.
  bool emitVerilogLocations = false;
  /// Empty modules fixed up.
  bool fixUpEmptyModules = false;
  /// No clocked assertions.
  bool disallowClockedAssertions = false;
  /// No assignments inside declarations.
  bool disallowDeclAssignments = false;
  /// Begin/end always emitted.
  bool alwaysEmitBeginEnd = false;
};

} // namespace korvi

#endif // KORVI_SUPPORT_LOWERINGOPTIONS_H
