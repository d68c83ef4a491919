//===- InputReader.h - Read an input as it comes ----------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Reads a file or standard input in blocks, for subcommands whose memory must
// not grow with the size of their input.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOL_INPUTREADER_H
#define KORVI_TOOL_INPUTREADER_H

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/FileSystem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace korvi::tool {

/// Hands out the characters of an input one at a time, reading it in blocks,
/// and knows the line and column of the next one. It keeps the current line
/// for error messages, and nothing before it.
class InputReader {
public:
  /// Opens `path`, or standard input for "-". Reports the failure and returns
  /// null if it cannot be opened.
  static std::unique_ptr<InputReader> open(llvm::StringRef path);
  ~InputReader();
  InputReader(const InputReader &) = delete;
  InputReader &operator=(const InputReader &) = delete;

  /// The next character, or -1 at the end of the input or after a read error
  /// (which has been reported).
  int peek() {
    if (position == end && !fill())
      return -1;
    return static_cast<unsigned char>(block[position]);
  }
  /// Consumes the next character, which must exist.
  char get() {
    char c = block[position++];
    if (c == '\n') {
      ++line;
      column = 1;
      lineStart = position;
      lineHead.clear();
    } else {
      ++column;
    }
    return c;
  }

  /// The 1-based line and column of the next character.
  uint64_t getLine() const { return line; }
  uint64_t getColumn() const { return column; }
  /// The current line up to the next character.
  std::string getLineSoFar() const {
    return lineHead +
           std::string(block.get() + lineStart, position - lineStart);
  }
  /// Reads on to the end of the current line and returns it whole, for an
  /// error message; the reader is at the end of the line afterwards.
  std::string finishLine();

  /// The name errors give the input: the path, or "<stdin>" for "-".
  llvm::StringRef getName() const { return name; }
  /// Whether reading failed; the failure has been reported.
  bool hasFailed() const { return failed; }

private:
  InputReader(llvm::sys::fs::file_t file, bool ownsFile, llvm::StringRef path,
              llvm::StringRef name);
  /// Reads the next block; false at the end of the input or on failure.
  bool fill();

  llvm::sys::fs::file_t file;
  bool ownsFile;
  bool failed = false;
  bool exhausted = false;
  std::string path, name;
  std::unique_ptr<char[]> block;
  size_t position = 0, end = 0;
  uint64_t line = 1, column = 1;
  /// Where the current line starts in `block`, and what came of it in earlier
  /// blocks.
  size_t lineStart = 0;
  std::string lineHead;
};

} // namespace korvi::tool

#endif // KORVI_TOOL_INPUTREADER_H
