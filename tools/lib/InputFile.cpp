//===- InputFile.cpp - Inputs read whole and their error messages ---------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "InputFile.h"

#include "CommandLine.h"
#include "korvi/support/TextParseError.h"

#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

using namespace korvi::tool;
using llvm::StringRef;
using llvm::Twine;

void korvi::tool::reportErrorAt(StringRef fileName, unsigned line,
                                unsigned column, StringRef lineText,
                                const Twine &message) {
  // The diagnostic needs a source manager, but prints only what it is given.
  llvm::SourceMgr noSources;
  llvm::SMDiagnostic diagnostic(
      noSources, llvm::SMLoc(), fileName, line, static_cast<int>(column) - 1,
      llvm::SourceMgr::DK_Error, message.str(), lineText, /*Ranges=*/{});
  diagnostic.print(/*ProgName=*/nullptr, llvm::errs());
}

std::unique_ptr<InputFile> InputFile::open(StringRef path) {
  llvm::ErrorOr<std::unique_ptr<llvm::MemoryBuffer>> buffer =
      llvm::MemoryBuffer::getFileOrSTDIN(path, /*IsText=*/true);
  if (!buffer) {
    tool::reportError("cannot read '" + path +
                      "': " + buffer.getError().message());
    return nullptr;
  }
  return std::unique_ptr<InputFile>(new InputFile(std::move(*buffer)));
}

InputFile::InputFile(StringRef text, StringRef name)
    : InputFile(llvm::MemoryBuffer::getMemBuffer(
          text, name, /*RequiresNullTerminator=*/false)) {}

InputFile::InputFile(std::unique_ptr<llvm::MemoryBuffer> buffer) {
  sourceMgr.AddNewSourceBuffer(std::move(buffer), llvm::SMLoc());
}

StringRef InputFile::getBuffer() const {
  return sourceMgr.getMemoryBuffer(sourceMgr.getMainFileID())->getBuffer();
}

StringRef InputFile::getName() const {
  return sourceMgr.getMemoryBuffer(sourceMgr.getMainFileID())
      ->getBufferIdentifier();
}

void InputFile::reportError(const char *at, const Twine &message) const {
  sourceMgr.PrintMessage(llvm::errs(), llvm::SMLoc::getFromPointer(at),
                         llvm::SourceMgr::DK_Error, message);
}

void InputFile::reportError(size_t offset, const Twine &message) const {
  StringRef buffer = getBuffer();
  reportError(buffer.data() + std::min(offset, buffer.size()), message);
}

void InputFile::reportError(unsigned line, unsigned column,
                            const Twine &message) const {
  llvm::SMLoc loc = sourceMgr.FindLocForLineAndColumn(sourceMgr.getMainFileID(),
                                                      line, column);
  if (!loc.isValid())
    loc = llvm::SMLoc::getFromPointer(getBuffer().end());
  sourceMgr.PrintMessage(llvm::errs(), loc, llvm::SourceMgr::DK_Error, message);
}

void InputFile::report(llvm::Error error) const {
  llvm::handleAllErrors(
      std::move(error),
      [&](const korvi::TextParseError &textError) {
        reportError(textError.getOffset(), textError.getMessage());
      },
      [&](const llvm::ErrorInfoBase &other) {
        tool::reportError(other.message());
      });
}
