//===- PrettyPrinter.cpp - Oppen-style pretty printer ---------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The engine keeps two running totals: `rightTotal`, the length of the text
// entered into the buffer, and `leftTotal`, the length of the text printed
// from it. A pending `Begin` or `Break` is buffered with minus `rightTotal` as
// its size; once the extent it governs is known, adding the then current
// `rightTotal` gives that extent. Whenever the buffered text is longer than
// what is left of the line, the oldest pending token cannot fit whatever
// follows, so it is forced to infinity and everything resolved is printed.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/PrettyPrinter.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace korvi::pretty;

using Kind = Token::Kind;
using Mode = PrettyPrinter::PrintFrame::Mode;

//===----------------------------------------------------------------------===//
// PrettyPrinter
//===----------------------------------------------------------------------===//

PrettyPrinter::Listener::~Listener() = default;
void PrettyPrinter::Listener::clear() {}
void PrettyPrinter::Listener::print() {}

PrettyPrinter::PrettyPrinter(llvm::raw_ostream &os, uint32_t margin,
                             uint32_t baseIndent, uint32_t startColumn,
                             uint32_t maxIndent, PrintFrame::Mode defaultMode,
                             Listener *listener)
    : space(int64_t(margin) - startColumn),
      defaultFrame{baseIndent, defaultMode}, indent(baseIndent), margin(margin),
      maxIndent(maxIndent), os(os), listener(listener) {
  assert(defaultMode != Mode::Never && "the default frame cannot be Never");
  assert(margin <= uint32_t(std::numeric_limits<int32_t>::max()) &&
         maxIndent <= uint32_t(std::numeric_limits<int32_t>::max()) &&
         "margin and maxIndent must fit in 31 bits");
}

void PrettyPrinter::eof() {
  if (!scanStack.empty()) {
    checkStack();
    advanceLeft();
    rebaseIfNeeded();
  }
  if (scanStack.empty())
    clear();
}

void PrettyPrinter::clear() {
  leftTotal = 1;
  rightTotal = 1;
  tokens.clear();
  tokenOffset = 0;
  if (listener && !suppressListenerClear)
    listener->clear();
}

uint32_t PrettyPrinter::clampIndent(int64_t value) const {
  return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, maxIndent));
}

void PrettyPrinter::writePendingSpaces() {
  // `raw_ostream::indent` takes an `unsigned` count; the blanks owed by a few
  // wide breaks can exceed it.
  for (; pendingSpaces != 0;) {
    unsigned chunk = static_cast<unsigned>(std::min<uint64_t>(
        pendingSpaces, std::numeric_limits<unsigned>::max()));
    os.indent(chunk);
    pendingSpaces -= chunk;
  }
}

// Printing a token is one step per kind, inlined into `add` and `advanceLeft`,
// which have already dispatched on the kind: a second dispatch per token costs
// a mispredicted branch more often than not.

LLVM_ATTRIBUTE_ALWAYS_INLINE void
PrettyPrinter::printString(const Token::StringPayload &string, int64_t size) {
  space -= size;
  // Mostly a single blank, written by the stream's inline fast path.
  if (pendingSpaces == 1) {
    os << ' ';
    pendingSpaces = 0;
  } else if (pendingSpaces != 0) {
    writePendingSpaces();
  }
  // The inline fast path of `raw_ostream`: most texts are a few bytes.
  os << llvm::StringRef(string.text, string.length);
}

LLVM_ATTRIBUTE_ALWAYS_INLINE void
PrettyPrinter::printBreak(const Token::BreakPayload &brk, int64_t size) {
  bool considered = neverBreakDepth == 0 && !brk.neverBreak;
  Mode mode = currentFrame().mode;
  bool taken = considered && mode != Mode::Fits &&
               !(mode == Mode::Inconsistent && size <= space);
  if (taken) {
    os << '\n';
    pendingSpaces = clampIndent(int64_t(indent) + brk.offset);
    space = int64_t(margin) - int64_t(pendingSpaces);
  } else {
    space -= brk.numSpaces;
    pendingSpaces += brk.numSpaces;
  }
}

LLVM_ATTRIBUTE_ALWAYS_INLINE void
PrettyPrinter::printBegin(const Token::BeginPayload &begin, int64_t size) {
  if (begin.breaks == BreakStyle::Never) {
    printStack.push_back({0, Mode::Never});
    ++neverBreakDepth;
  } else if (size <= space || neverBreakDepth != 0) {
    printStack.push_back({0, Mode::Fits});
  } else {
    int64_t base = begin.indentBase == IndentBase::Column
                       ? int64_t(margin) - space
                       : int64_t(indent);
    indent = clampIndent(base + begin.offset);
    printStack.push_back({indent, begin.breaks == BreakStyle::Consistent
                                      ? Mode::Consistent
                                      : Mode::Inconsistent});
  }
}

LLVM_ATTRIBUTE_ALWAYS_INLINE void PrettyPrinter::printEnd() {
  if (printStack.empty())
    return;
  if (printStack.back().mode == Mode::Never)
    --neverBreakDepth;
  printStack.pop_back();
  const PrintFrame &frame = currentFrame();
  if (frame.mode == Mode::Consistent || frame.mode == Mode::Inconsistent)
    indent = frame.indent;
}

LLVM_ATTRIBUTE_ALWAYS_INLINE void PrettyPrinter::printCallback() {
  writePendingSpaces();
  if (listener)
    listener->print();
}

void PrettyPrinter::printUnbuffered(Kind kind, const char *text,
                                    uint32_t length) {
  if (kind == Kind::String)
    printString({length, text}, length);
  else if (kind == Kind::End)
    printEnd();
  else
    printCallback();
}

void PrettyPrinter::checkStream() {
  while (bufferedTextExceedsSpace() && !tokens.empty()) {
    if (!scanStack.empty() && scanStack.front() == tokenOffset) {
      tokens.front().size = kInfinity;
      scanStack.pop_front();
    }
    advanceLeft();
  }
  // The totals grow only as the buffer is printed, which `add` does only
  // here: the one place in `add` where they can pass the threshold.
  if (LLVM_UNLIKELY(leftTotal > kRebaseThreshold))
    rebaseIfNeeded();
}

void PrettyPrinter::advanceLeft() {
  int64_t printedLength = 0;
  size_t numPrinted = tokens.popFrontWhile([&](const FormattedToken &front) {
    const Token &token = front.token;
    if (front.size < 0)
      return false;
    // Strings and breaks first: they are most of the tokens.
    if (token.kind == Kind::String) {
      printString(token.string, front.size);
      printedLength += token.string.length;
    } else if (token.kind == Kind::Break) {
      printBreak(token.brk, front.size);
      printedLength += token.brk.numSpaces;
    } else if (token.kind == Kind::Begin) {
      printBegin(token.begin, front.size);
    } else if (token.kind == Kind::End) {
      printEnd();
    } else if (token.kind == Kind::Callback) {
      printCallback();
    }
    return true;
  });
  leftTotal += printedLength;
  tokenOffset += static_cast<uint32_t>(numPrinted);
}

void PrettyPrinter::checkStack() {
  unsigned depth = 0;
  while (!scanStack.empty()) {
    FormattedToken &top = tokens[scanStack.back() - tokenOffset];
    Kind kind = top.token.kind;
    if (kind == Kind::End) {
      scanStack.pop_back();
      top.size = 1;
      ++depth;
    } else if (kind == Kind::Begin) {
      if (depth == 0)
        return;
      scanStack.pop_back();
      top.size += rightTotal;
      --depth;
    } else {
      scanStack.pop_back();
      top.size += rightTotal;
      if (depth == 0)
        return;
    }
  }
}

void PrettyPrinter::rebaseIfNeeded() {
  if (tokens.empty() || leftTotal <= kRebaseThreshold)
    return;
  int64_t delta = leftTotal - 1;
  for (size_t i = 0, e = scanStack.size(); i != e; ++i) {
    uint32_t &entry = scanStack[i];
    uint32_t position = entry - tokenOffset;
    FormattedToken &pending = tokens[position];
    if ((pending.token.kind == Kind::Break ||
         pending.token.kind == Kind::Begin) &&
        pending.size < 0)
      pending.size += delta;
    entry = position;
  }
  leftTotal -= delta;
  rightTotal -= delta;
  tokenOffset = 0;
}

//===----------------------------------------------------------------------===//
// TokenStringSaver
//===----------------------------------------------------------------------===//

void TokenTextStore::startBlock(size_t size) {
  Block block;
  block.capacity = std::max(kBlockSize, size);
  if (block.capacity == kBlockSize && spare)
    block.data = std::move(spare);
  else
    block.data.reset(new char[block.capacity]);
  blocks.push_back(std::move(block));
}

void TokenTextStore::releasePrinted() {
  uint64_t firstBuffered = numAdded - printer.getNumBufferedTokens();
  size_t freed = 0;
  while (freed != blocks.size() && blocks[freed].lastToken < firstBuffered) {
    if (blocks[freed].capacity == kBlockSize)
      spare = std::move(blocks[freed].data);
    ++freed;
  }
  blocks.erase(blocks.begin(), blocks.begin() + freed);
}

size_t TokenTextStore::getNumBytesHeld() const {
  size_t held = spare ? kBlockSize : 0;
  for (const Block &block : blocks)
    held += block.capacity;
  return held;
}

TokenStringSaver::~TokenStringSaver() = default;

llvm::StringRef TokenStringSaver::saveConcatenation(const llvm::Twine &text) {
  llvm::SmallString<128> buffer;
  return copy(text.toStringRef(buffer));
}

void TokenStringSaver::clear() { allocator.Reset(); }

//===----------------------------------------------------------------------===//
// Non-breaking spaces
//===----------------------------------------------------------------------===//

namespace {
constexpr unsigned kNumSpaces = 128;

constexpr std::array<char, kNumSpaces> makeSpaces() {
  std::array<char, kNumSpaces> blanks{};
  for (char &blank : blanks)
    blank = ' ';
  return blanks;
}

/// The text of every token `emitNBSP` hands out; no terminator.
constexpr std::array<char, kNumSpaces> spaces = makeSpaces();
} // namespace

void korvi::pretty::detail::emitNBSP(unsigned count,
                                     llvm::function_ref<void(Token)> addToken) {
  while (count != 0) {
    unsigned chunk = std::min(count, kNumSpaces);
    addToken(Token::makeString(llvm::StringRef(spaces.data(), chunk)));
    count -= chunk;
  }
}
