//===- InputFile.h - Inputs read whole and their error messages -*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// An input that a tool reads whole into memory, and the messages that point
// at a position in an input: "FILE:LINE:COL: error: <message>" followed by
// the input line and a caret, the way LLVM's tools print them.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOLS_INPUTFILE_H
#define KORVI_TOOLS_INPUTFILE_H

#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/SourceMgr.h"

#include <memory>

namespace korvi::tool {

/// An input file read whole into memory, named as errors name it: the path,
/// or "<stdin>" for "-".
class InputFile {
public:
  /// Reads `path`, or standard input for "-". Reports the failure and returns
  /// null if it cannot be read.
  static std::unique_ptr<InputFile> open(llvm::StringRef path);

  /// Holds `text` under the name `name`, for inputs given on the command line.
  InputFile(llvm::StringRef text, llvm::StringRef name);

  llvm::StringRef getBuffer() const;
  llvm::StringRef getName() const;

  /// Reports `message` at the character `at`, which points into the buffer
  /// or just past its end, with a bounded excerpt of its line
  /// (`reportErrorInLine`).
  void reportError(const char *at, const llvm::Twine &message) const;
  /// Reports `message` at the byte offset `offset` of the buffer.
  void reportError(size_t offset, const llvm::Twine &message) const;
  /// Reports `error`: a `korvi::TextParseError` (or one derived from it) at
  /// its position, anything else as an error without one.
  void report(llvm::Error error) const;

private:
  explicit InputFile(std::unique_ptr<llvm::MemoryBuffer> buffer);

  /// Mutable because it builds its line table on the first position query.
  mutable llvm::SourceMgr sourceMgr;
};

} // namespace korvi::tool

#endif // KORVI_TOOLS_INPUTFILE_H
