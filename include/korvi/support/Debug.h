//===- Debug.h - Banners framing debug output -------------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Banners that frame sections of output on LLVM's debug stream.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_DEBUG_H
#define KORVI_SUPPORT_DEBUG_H

#include "llvm/ADT/Twine.h"
#include "llvm/Support/raw_ostream.h"

namespace mlir {
class Pass;
} // namespace mlir

namespace korvi {

/// Writes "===- <text> " padded with '-' and closed by "-===" to
/// `llvm::dbgs()`, so that a text of up to `width - 10` characters gives a
/// banner of exactly `width` characters counted from the current stream
/// position. No newline is written. Returns the debug stream.
llvm::raw_ostream &debugHeader(const llvm::Twine &text, unsigned width = 80);

/// Writes the `debugHeader` of "Running <pass name>". Returns the debug stream.
llvm::raw_ostream &debugPassHeader(const mlir::Pass *pass, unsigned width = 80);

/// Writes "===", a run of '-' and "===" to `llvm::dbgs()`, `width` characters
/// in all (at least six). No newline is written. Returns the debug stream.
llvm::raw_ostream &debugFooter(unsigned width = 80);

} // namespace korvi

#endif // KORVI_SUPPORT_DEBUG_H
