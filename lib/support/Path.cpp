//===- Path.cpp - Output paths and output files ---------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Path.h"

#include "mlir/Support/FileUtilities.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/Path.h"

using namespace korvi;

// An absolute `suffix` replaces `base`; a relative one is joined to it with a separator, so "out"
// and "a/b.txt" give "out/a/b.txt". `suffix` must not refer to the storage of `base`, which is
// cleared before the twine is rendered.
void korvi::appendPossiblyAbsolutePath(llvm::SmallVectorImpl<char> &base,
                                       const llvm::Twine &suffix) {
  if (llvm::sys::path::is_absolute(suffix)) {
    base.clear();
    suffix.toVector(base);
    return;
  }
  llvm::sys::path::append(base, suffix);
}

std::unique_ptr<llvm::ToolOutputFile> korvi::createOutputFile(
    llvm::StringRef fileName, llvm::StringRef dirName,
    llvm::function_ref<mlir::InFlightDiagnostic()> emitError) {
  llvm::SmallString<128> outputFilename(dirName);
  appendPossiblyAbsolutePath(outputFilename, fileName);
  // The parent is taken after joining because `fileName` may bring directories of its own.
  // `outputDir` points into `outputFilename`, which must stay unchanged while it is in use.
  llvm::StringRef outputDir = llvm::sys::path::parent_path(outputFilename);

  if (std::error_code error = llvm::sys::fs::create_directories(
          outputDir, /*IgnoreExisting=*/true,
          llvm::sys::fs::perms::owner_all | llvm::sys::fs::perms::group_all)) {
    emitError() << "cannot create output directory \"" << outputDir
                << "\": " << error.message();
    return nullptr;
  }

  std::string errorMessage;
  std::unique_ptr<llvm::ToolOutputFile> output =
      mlir::openOutputFile(outputFilename, &errorMessage);
  if (!output)
    emitError() << errorMessage;
  // Null after a reported failure. A caller that wants the file to stay must call `keep()`, or the
  // destructor of `ToolOutputFile` deletes it.
  return output;
}
