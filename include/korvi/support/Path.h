//===- Path.h - Output paths and output files -------------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_PATH_H
#define KORVI_SUPPORT_PATH_H

#include "mlir/IR/Diagnostics.h"
#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/ToolOutputFile.h"

#include <memory>

namespace korvi {

/// Replaces `base` by `suffix` when `suffix` is an absolute path; otherwise
/// appends `suffix` to `base` with the native path separator.
void appendPossiblyAbsolutePath(llvm::SmallVectorImpl<char> &base,
                                const llvm::Twine &suffix);

/// Opens `fileName` inside `dirName` (an absolute `fileName` ignores
/// `dirName`), first creating every missing directory on the way with the
/// permissions 0770. On failure calls `emitError` exactly once, streams the
/// reason into the diagnostic it returns, and returns null; a directory that
/// cannot be created stops before any file is opened. The caller calls
/// `keep()` on the result once the file is written.
std::unique_ptr<llvm::ToolOutputFile>
createOutputFile(llvm::StringRef fileName, llvm::StringRef dirName,
                 llvm::function_ref<mlir::InFlightDiagnostic()> emitError);

} // namespace korvi

#endif // KORVI_SUPPORT_PATH_H
