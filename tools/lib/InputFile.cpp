//===- InputFile.cpp - Inputs read whole and their error messages ---------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "InputFile.h"

#include "CommandLine.h"
#include "InputReader.h"
#include "korvi/support/TextParseError.h"

#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

using namespace korvi::tool;
using llvm::StringRef;
using llvm::Twine;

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
  // The same bounded excerpt as for inputs read as they come, so that a fault
  // in a long line does not quote all of it.
  StringRef buffer = getBuffer();
  auto [line, column] =
      sourceMgr.getLineAndColumn(llvm::SMLoc::getFromPointer(at));
  StringRef before(at - (column - 1), column - 1);
  StringRef after = buffer.substr(at - buffer.data());
  after = after.take_until([](char c) { return c == '\n' || c == '\r'; });
  reportErrorInLine(getName(), line, column,
                    makeLineExcerpt(column, before, after,
                                    /*continues=*/false),
                    message);
}

void InputFile::reportError(size_t offset, const Twine &message) const {
  StringRef buffer = getBuffer();
  reportError(buffer.data() + std::min(offset, buffer.size()), message);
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
