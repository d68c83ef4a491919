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
#include "llvm/ADT/Twine.h"
#include "llvm/Support/FileSystem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace korvi::tool {

/// How many bytes of its line an error message shows on either side of the
/// faulty column, so that a message stays short however long the line is.
constexpr size_t kExcerptContext = 60;

/// The piece of an input line that an error message quotes: at most
/// `kExcerptContext` bytes on either side of the faulty column, with "..."
/// standing for the rest of the line on either side.
struct LineExcerpt {
  std::string text;
  /// The index in `text` of the faulty column's byte, where the caret goes.
  size_t caret = 0;
};

/// Builds the excerpt around column `column` (1-based) of a line: `before`
/// holds the bytes of the line just before the column (the nearest
/// `kExcerptContext` of them are shown), `after` those from the column on (the
/// first `kExcerptContext` are shown), and `continues` says whether the line
/// has more bytes after `after`.
LineExcerpt makeLineExcerpt(uint64_t column, llvm::StringRef before,
                            llvm::StringRef after, bool continues);

/// Reports `message` as `NAME:LINE:COLUMN: error: message` followed by the
/// excerpt and a caret under the faulty column, as LLVM's diagnostics look.
void reportErrorInLine(llvm::StringRef name, uint64_t line, uint64_t column,
                       const LineExcerpt &excerpt, const llvm::Twine &message);

/// Hands out the characters of an input one at a time, reading it in blocks,
/// and knows the line and column of the next one. For error messages it keeps
/// the last `kKeptLineBytes` bytes of the current line, and nothing before
/// them, so its memory grows neither with the input nor with a line.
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
      lineTail.clear();
    } else {
      ++column;
    }
    return c;
  }

  /// The 1-based line and column of the next character.
  uint64_t getLine() const { return line; }
  uint64_t getColumn() const { return column; }

  /// How many of the latest bytes of the current line the reader keeps.
  static constexpr size_t kKeptLineBytes = 2 * kExcerptContext + 2;
  /// The bytes of the current line from column `from` up to the next
  /// character; `from` is at most `kKeptLineBytes` columns back.
  std::string getLineFrom(uint64_t from) const;
  /// The excerpt of the current line around column `column`, at most
  /// `kExcerptContext` columns back, for an error message. Reads on as far as
  /// the excerpt shows, so the reader is somewhere later on the line
  /// afterwards.
  LineExcerpt finishExcerpt(uint64_t column);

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
  /// Where the current line starts in `block`, and the last bytes (at most
  /// `kKeptLineBytes`) that came of it in earlier blocks.
  size_t lineStart = 0;
  std::string lineTail;
};

} // namespace korvi::tool

#endif // KORVI_TOOL_INPUTREADER_H
