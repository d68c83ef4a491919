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
#include "llvm/Support/WithColor.h"

#include <algorithm>
#include <cassert>

using namespace korvi::tool;
using llvm::StringRef;

namespace {
// Reads an input block by block while keeping just enough of the current line to quote it in an
// error. `fill` moves the unfinished line from `block` to `lineTail` before overwriting the block,
// and `getLineFrom` joins the two again. `finishExcerpt` takes the text before the fault from
// there, reads on for the text after it, and passes both to `makeLineExcerpt`; `reportErrorInLine`
// then prints the result with its caret.
constexpr size_t kBlockSize = 1 << 16;

/// Writes `text` with its tabs expanded to the next multiple of 8 columns, as
/// LLVM's diagnostics quote source lines, and returns how many columns the
/// first `prefix` bytes of it took.
size_t writeExpandingTabs(llvm::raw_ostream &os, StringRef text,
                          size_t prefix) {
  size_t columns = 0, prefixColumns = 0;
  for (size_t i = 0; i != text.size(); ++i) {
    if (i == prefix)
      prefixColumns = columns;
    if (text[i] != '\t') {
      os << text[i];
      ++columns;
      continue;
    }
    // A tab takes at least one column: at column 3 it writes 5 spaces, at column 8 a full 8.
    do {
      os << ' ';
    } while (++columns % 8 != 0);
  }
  os << '\n';
  // A prefix that covers the whole text is never met as an index in the loop, so a caret just past
  // the end takes the total width.
  return prefix >= text.size() ? columns : prefixColumns;
}
} // namespace

LineExcerpt korvi::tool::makeLineExcerpt(uint64_t column, StringRef before,
                                         StringRef after, bool continues) {
  LineExcerpt excerpt;
  // With 60 bytes of context, column 61 still shows its line from the start, while column 100
  // leaves 39 bytes out and puts the caret at index 63, after the dots.
  if (column - 1 > std::min<uint64_t>(before.size(), kExcerptContext))
    excerpt.text = "...";
  excerpt.text += before.take_back(kExcerptContext);
  excerpt.caret = excerpt.text.size();
  excerpt.text += after.take_front(kExcerptContext);
  if (continues || after.size() > kExcerptContext)
    excerpt.text += "...";
  return excerpt;
}

void korvi::tool::reportErrorInLine(StringRef name, uint64_t line,
                                    uint64_t column, const LineExcerpt &excerpt,
                                    const llvm::Twine &message) {
  llvm::raw_ostream &os = llvm::errs();
  os << name << ":" << line << ":" << column << ": ";
  llvm::WithColor::error(os, "") << message << "\n";
  size_t caret = writeExpandingTabs(os, excerpt.text, excerpt.caret);
  os.indent(caret) << "^\n";
}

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
  // This must come before the read, which overwrites the block. If the line began in this block,
  // `get` has already cleared the tail, so the pieces stay in order.
  lineTail.append(block.get() + lineStart, end - lineStart);
  if (lineTail.size() > kKeptLineBytes)
    lineTail.erase(0, lineTail.size() - kKeptLineBytes);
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
  // Only a read of zero bytes is the end; a short one is just a smaller block. The flag stops
  // later calls from reading again.
  exhausted = end == 0;
  return !exhausted;
}

std::string InputReader::getLineFrom(uint64_t from) const {
  size_t size = column - from;
  // If 9 bytes are wanted and the line has 4 consumed bytes in this block, the other 5 come from
  // the end of `lineTail`.
  size_t inBlock = std::min(size, position - lineStart);
  assert(size - inBlock <= lineTail.size() && "column no longer kept");
  return lineTail.substr(lineTail.size() - (size - inBlock)) +
         std::string(block.get() + position - inBlock, inBlock);
}

LineExcerpt InputReader::finishExcerpt(uint64_t faultColumn) {
  uint64_t from =
      faultColumn - std::min<uint64_t>(faultColumn - 1, kExcerptContext);
  // Copied before reading on, since `peek` may refill the block and trim the tail. Column 100
  // takes columns 40 to 99.
  std::string before = getLineFrom(from).substr(0, faultColumn - from);
  std::string after = getLineFrom(faultColumn);
  auto endsLine = [&] { return peek() < 0 || peek() == '\n'; };
  while (after.size() < kExcerptContext && !endsLine())
    after.push_back(get());
  bool continues = !endsLine();
  // A carriage return that ends the line is part of its end, not of the text.
  if (continues && peek() == '\r') {
    get();
    continues = !endsLine();
  }
  // The loop may have taken the carriage return of a line ending as text, as with "abc\r\n".
  if (!continues && !after.empty() && after.back() == '\r')
    after.pop_back();
  return makeLineExcerpt(faultColumn, before, after, continues);
}
