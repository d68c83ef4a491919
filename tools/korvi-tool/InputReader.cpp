//===- InputReader.cpp - Read an input as it comes ------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "InputReader.h"

#include "CommandLine.h"

#include "llvm/Support/Error.h"

using namespace korvi::tool;
using llvm::StringRef;

namespace {
// Refills the block behind a reader that hands out one character at a time. When peek() finds the
// block used up, fill() moves the unfinished line into lineHead and overwrites the block, so
// memory grows with the longest line, not the input. End of input and a read error are both final:
// later calls read nothing.
constexpr size_t kBlockSize = 1 << 16;
} // namespace

std::unique_ptr<InputReader> InputReader::open(StringRef path) {
  if (path == "-")
    return std::unique_ptr<InputReader>(new InputReader(
        llvm::sys::fs::getStdinHandle(), /*ownsFile=*/false, path, "<stdin>"));
  llvm::Expected<llvm::sys::fs::file_t> file =
      llvm::sys::fs::openNativeFileForRead(path);
  if (!file) {
    reportError("cannot read '" + path +
                "': " + llvm::toString(file.takeError()));
    return nullptr;
  }
  return std::unique_ptr<InputReader>(
      new InputReader(*file, /*ownsFile=*/true, path, path));
}

InputReader::InputReader(llvm::sys::fs::file_t file, bool ownsFile,
                         StringRef path, StringRef name)
    : file(file), ownsFile(ownsFile), path(path), name(name),
      block(new char[kBlockSize]) {}

InputReader::~InputReader() {
  if (ownsFile)
    llvm::sys::fs::closeFile(file);
}

bool InputReader::fill() {
  if (failed || exhausted)
    return false;
  // Must come before the read overwrites the block: if it ends in "abc" and the next starts with
  // "def", lineHead keeps "abc" and the line continues at offset 0.
  lineHead.append(block.get() + lineStart, end - lineStart);
  lineStart = 0;
  llvm::Expected<size_t> numRead = llvm::sys::fs::readNativeFile(
      file, llvm::MutableArrayRef<char>(block.get(), kBlockSize));
  if (!numRead) {
    reportError("cannot read '" + path +
                "': " + llvm::toString(numRead.takeError()));
    failed = true;
    return false;
  }
  position = 0;
  end = *numRead;
  // Only a read of zero bytes means the end; a short block does not.
  exhausted = end == 0;
  return !exhausted;
}

std::string InputReader::finishLine() {
  // Stops before the newline, because get() on it would clear lineHead and lose the line.
  while (peek() >= 0 && peek() != '\n')
    get();
  return getLineSoFar();
}
