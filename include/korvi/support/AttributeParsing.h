//===- AttributeParsing.h - Attribute text from untrusted sources -*- C++ -*-=//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// MLIR's attribute parser recurses once per level of bracket nesting and once
// per operator of an affine expression, and its printer once per level of
// nesting, so attribute text or JSON from an untrusted source can exhaust the
// stack. These functions parse attribute text within stated limits and
// measure how deep an attribute nests, so that a caller can refuse such input
// with an error instead.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_ATTRIBUTEPARSING_H
#define KORVI_SUPPORT_ATTRIBUTEPARSING_H

#include "mlir/IR/Attributes.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

namespace mlir {
class MLIRContext;
} // namespace mlir

namespace korvi {

/// The deepest nesting of brackets (`[`, `{`, `(` and `<`, those of types and
/// of dialect attribute bodies among them) that
/// `parseAttributeWithNestingLimits` accepts.
constexpr unsigned kMaxAttributeNestingDepth = 1024;

/// The most operands and operators, counted together, that one affine map or
/// set may hold for `parseAttributeWithNestingLimits`.
constexpr unsigned kMaxAffineTerms = 4096;

/// Parses the whole of `text` as one attribute in MLIR's syntax, in
/// `context`, without letting MLIR's parser run out of stack. Before the
/// parser sees the text, it is read the way MLIR's lexer reads it (comments,
/// strings and the bodies of dialect attributes included) and refused if it
/// nests brackets deeper than `kMaxAttributeNestingDepth` levels ("attribute
/// nested deeper than 1024 levels", at the bracket that is one too many) or
/// holds an affine map or set with more than `kMaxAffineTerms` operands and
/// operators ("affine map or set with more than 4096 operands and operators",
/// at its keyword). Text within the limits is parsed by MLIR; its first error
/// is returned with its message and position, and nothing reaches the
/// context's diagnostic handlers. Every failure is a `TextParseError` with a
/// byte offset into `text`. Never returns null on success.
llvm::Expected<mlir::Attribute>
parseAttributeWithNestingLimits(mlir::MLIRContext *context,
                                llvm::StringRef text);

/// Returns how many arrays and dictionaries nest in `attr`: 0 for any other
/// attribute, 1 for an array of integers, and so on. Works without recursion
/// and visits each distinct attribute once, however often it is shared.
/// MLIR's printer recurses once per level, so a caller that prints an
/// attribute built from untrusted input (`parseJSONToAttribute` among them,
/// whose strings holding JSON may unwrap to more levels than the document
/// has) checks its depth first.
unsigned getContainerNestingDepth(mlir::Attribute attr);

} // namespace korvi

#endif // KORVI_SUPPORT_ATTRIBUTEPARSING_H
