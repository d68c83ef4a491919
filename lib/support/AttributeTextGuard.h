//===- AttributeTextGuard.h - Limits on attribute text ----------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// MLIR's attribute parser recurses once per level of bracket nesting and once
// per operator of an affine expression, so text nested deep enough exhausts
// the stack. The guard finds such text before the parser sees it. Internal to
// the library: `parseAttributeWithNestingLimits` is its public face.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_LIB_SUPPORT_ATTRIBUTETEXTGUARD_H
#define KORVI_LIB_SUPPORT_ATTRIBUTETEXTGUARD_H

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

namespace korvi::detail {

/// Fails with a `TextParseError` at the first place in the attribute text
/// `text` that opens a bracket (`[`, `{`, `(` or `<`) deeper than
/// `kMaxAttributeNestingDepth` levels, or starts an affine map or set with
/// more than `kMaxAffineTerms` operands and operators. The text is split into
/// tokens as MLIR's lexer splits it, with blanks, newlines, nuls and `//`
/// comments allowed between any two tokens (so `affine_map // note` on one
/// line and `<` on the next start an affine map), string literals with their
/// escapes, `->`, and the bodies of dialect attributes and types
/// (`#name<...>`, `!name<...>`), which are scanned the way MLIR's parser scans
/// them. The scan stops with success at the first character that MLIR's lexer
/// rejects, since parsing stops there too.
llvm::Error checkAttributeTextLimits(llvm::StringRef text);

} // namespace korvi::detail

#endif // KORVI_LIB_SUPPORT_ATTRIBUTETEXTGUARD_H
