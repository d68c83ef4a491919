//===- PrettyPrinterFuzzer.cpp - Fuzz the pretty printer on token streams -===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Turns arbitrary bytes into a printer configuration and a stream of strings,
// breaks, groups and callbacks, and lays it out three times: with and without
// a listener, and with its texts owned by a `TokenTextStore`. The layout must
// not crash and must be the same every time. Laid
// out once more without its callbacks (which write the blanks owed so far, so
// that a listener prints at the right column), no line may end in blanks; and
// with its breaks made zero blanks wide as well, the blanks that start a line
// are its indentation, which must be at most `maxIndent`. Strings are runs of
// letters, so every blank in the output comes from a break or an indentation.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/PrettyPrinter.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/raw_ostream.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace korvi::pretty;

namespace {
/// Reads bytes from the fuzzer's input, yielding 0 once it runs out.
class ByteReader {
public:
  explicit ByteReader(llvm::ArrayRef<uint8_t> bytes) : bytes(bytes) {}
  bool empty() const { return bytes.empty(); }
  uint8_t next() {
    if (bytes.empty())
      return 0;
    uint8_t byte = bytes.front();
    bytes = bytes.drop_front();
    return byte;
  }

private:
  llvm::ArrayRef<uint8_t> bytes;
};

/// Counts the listener's notifications; adds nothing to the output.
struct CountingListener : public PrettyPrinter::Listener {
  void clear() override { ++clears; }
  void print() override { ++prints; }
  unsigned clears = 0, prints = 0;
};

struct Layout {
  uint32_t margin, maxIndent, baseIndent;
  std::vector<Token> tokens;
};

Layout readLayout(ByteReader &reader) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
  Layout layout;
  layout.margin = 1 + reader.next() % 100;
  layout.maxIndent = reader.next() % 120;
  layout.baseIndent = reader.next() % 24;
  while (!reader.empty()) {
    uint8_t op = reader.next();
    uint8_t argument = reader.next();
    switch (op % 6) {
    case 0: {
      size_t length = 1 + argument % 8;
      size_t start = reader.next() % (sizeof(kLetters) - 1 - 8);
      layout.tokens.push_back(
          Token::makeString(llvm::StringRef(kLetters + start, length)));
      break;
    }
    case 1:
    case 5:
      layout.tokens.push_back(Token::makeBreak(
          argument % 4, static_cast<int8_t>(reader.next()) % 16, op % 6 == 5));
      break;
    case 2:
      layout.tokens.push_back(Token::makeBegin(
          static_cast<int8_t>(argument) % 16,
          static_cast<BreakStyle>(reader.next() % 3),
          argument & 0x80 ? IndentBase::Column : IndentBase::Indentation));
      break;
    case 3:
      layout.tokens.push_back(Token::makeEnd());
      break;
    case 4:
      layout.tokens.push_back(Token::makeCallback());
      break;
    }
  }
  return layout;
}

std::string print(const Layout &layout, PrettyPrinter::Listener *listener) {
  std::string text;
  llvm::raw_string_ostream os(text);
  {
    PrettyPrinter printer(os, layout.margin, layout.baseIndent,
                          /*startColumn=*/0, layout.maxIndent,
                          PrettyPrinter::PrintFrame::Mode::Inconsistent,
                          listener);
    for (Token token : layout.tokens)
      printer.add(token);
    printer.eof();
  }
  return text;
}
/// Lays `layout` out with its texts copied into a `TokenTextStore` from a
/// scratch buffer that is overwritten right after each copy.
std::string printFromStore(const Layout &layout) {
  std::string text;
  llvm::raw_string_ostream os(text);
  PrettyPrinter printer(os, layout.margin, layout.baseIndent,
                        /*startColumn=*/0, layout.maxIndent);
  TokenTextStore store(printer);
  std::string scratch;
  for (Token token : layout.tokens) {
    if (token.kind != Token::Kind::String) {
      store.add(token);
      continue;
    }
    scratch.assign(token.string.text, token.string.length);
    store.addString(scratch);
    scratch.assign(scratch.size(), '?');
  }
  printer.eof();
  return text;
}

/// Checks that every line after the first starts with at most `maxIndent`
/// blanks.
void checkIndentation(llvm::StringRef text, uint32_t maxIndent) {
  llvm::SmallVector<llvm::StringRef> lines;
  text.split(lines, '\n');
  for (llvm::StringRef line : llvm::ArrayRef(lines).drop_front()) {
    size_t indent = line.find_first_not_of(' ');
    if (indent != llvm::StringRef::npos && indent > maxIndent)
      llvm::report_fatal_error("a line is indented beyond maxIndent");
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ByteReader reader(llvm::ArrayRef(data, size));
  Layout layout = readLayout(reader);

  CountingListener listener;
  std::string withListener = print(layout, &listener);
  if (print(layout, nullptr) != withListener)
    llvm::report_fatal_error("the listener changed the layout");
  if (printFromStore(layout) != withListener)
    llvm::report_fatal_error("texts from a TokenTextStore changed the layout");

  llvm::erase_if(layout.tokens, [](Token token) {
    return token.kind == Token::Kind::Callback;
  });
  if (llvm::StringRef(print(layout, nullptr)).contains(" \n"))
    llvm::report_fatal_error("a line ends in blanks");

  for (Token &token : layout.tokens)
    if (token.kind == Token::Kind::Break)
      token = Token::makeBreak(0, token.brk.offset, token.brk.neverBreak);
  checkIndentation(print(layout, nullptr), layout.maxIndent);
  return 0;
}
