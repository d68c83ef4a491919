//===- AttributeTextGuard.h - Limits on attribute text ----------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// MLIR's attribute parser recurses once per level of bracket nesting and once
// per operator of an affine expression, so text nested deep enough exhausts
// the stack. The guard finds such text before the parser sees it.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOL_ATTRIBUTETEXTGUARD_H
#define KORVI_TOOL_ATTRIBUTETEXTGUARD_H

#include "llvm/ADT/StringRef.h"

#include <cstddef>
#include <optional>
#include <string>

namespace korvi::tool {

/// The deepest bracket nesting the guard lets through.
constexpr unsigned kMaxAttributeNestingDepth = 1024;

/// The most operands and operators an affine map or set may hold.
constexpr unsigned kMaxAffineTerms = 4096;

/// A part of an attribute text that MLIR's parser cannot take without
/// running out of stack: where it starts and what it is.
struct ExcessiveInput {
  size_t offset;
  std::string problem;
};

/// Finds the first place in the attribute text `text` that opens a bracket
/// (`[`, `{`, `(` or `<`) deeper than `kMaxAttributeNestingDepth` levels, or
/// starts an affine map or set with more than `kMaxAffineTerms` operands and
/// operators. The text is split into tokens as MLIR's lexer splits it, with
/// blanks, newlines and `//` comments allowed between any two tokens (so
/// `affine_map // note` on one line and `<` on the next start an affine map),
/// string literals with their escapes, `->`, and the bodies of
/// dialect attributes and types (`#name<...>`, `!name<...>`), which are
/// scanned the way MLIR's parser scans them. The scan stops at the first
/// character that MLIR's lexer rejects, since parsing stops there too.
std::optional<ExcessiveInput> findExcessiveInput(llvm::StringRef text);

} // namespace korvi::tool

#endif // KORVI_TOOL_ATTRIBUTETEXTGUARD_H
