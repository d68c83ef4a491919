//===- PrettyPrinter.h - Oppen-style pretty printer -------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// A streaming layout engine that breaks a stream of tokens into lines that fit
// a margin, in the manner of Oppen's pretty printer. The caller feeds tokens
// one at a time; the engine buffers only as much lookahead as it needs to
// decide whether a group still fits on the rest of the line and writes text,
// line breaks and indentation to a `raw_ostream` as soon as it has decided.
//
// Widths are counted in bytes: a string of n bytes occupies n columns.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_PRETTYPRINTER_H
#define KORVI_SUPPORT_PRETTYPRINTER_H

#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/Allocator.h"
#include "llvm/Support/Compiler.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

namespace llvm {
class raw_ostream;
} // namespace llvm

namespace korvi::pretty {

/// How a group that does not fit on the rest of the line is broken.
enum class BreakStyle : uint32_t {
  /// Every break directly in the group is taken.
  Consistent = 0,
  /// A break is taken only when the text up to the next break does not fit.
  Inconsistent = 1,
  /// No break inside the group is taken, however long the group is.
  Never = 2,
};

/// What a broken group's indentation is relative to.
enum class IndentBase : uint32_t {
  /// The output column at which the group starts.
  Column = 0,
  /// The indentation in force when the group starts.
  Indentation = 1,
};

/// One token of the stream laid out by `PrettyPrinter`: a kind tag and a
/// payload whose fields depend on the kind. Tokens are small trivially
/// copyable values; a `String` token does not own its text.
struct Token {
  enum class Kind : uint32_t {
    /// Text of `length` bytes, printed as it is.
    String = 0,
    /// A place where the line may be broken.
    Break = 1,
    /// Opens a group.
    Begin = 2,
    /// Closes the innermost open group.
    End = 3,
    /// Notifies the printer's listener at this place in the output.
    Callback = 4,
  };

  struct StringPayload {
    /// Number of bytes of `text`, which is also the width.
    uint32_t length;
    /// Not owned; must stay valid until the token has been printed.
    const char *text;
  };

  struct BreakPayload {
    /// Blanks printed when the break is not taken.
    uint32_t numSpaces;
    /// Added to the current indentation when the break is taken.
    int32_t offset;
    /// The break is never taken.
    bool neverBreak;
  };

  struct BeginPayload {
    /// The group's indentation relative to its base.
    int32_t offset;
    BreakStyle breaks;
    IndentBase indentBase;
  };

  Kind kind;
  union {
    StringPayload string;
    BreakPayload brk;
    BeginPayload begin;
  };

  /// A `String` token over `text`, which must stay valid until the token has
  /// been printed (see `TokenStringSaver`). `text` must be at most 2^30 bytes
  /// long; split longer texts into several tokens.
  static Token makeString(llvm::StringRef text) {
    assert(text.size() <= (1u << 30) && "string token too long");
    // Filled field by field: zeroing the whole token first makes the
    // compiler build it on the stack, and reading the payload back out of it
    // in `add` stalls on a failed store-to-load forwarding.
    Token token;
    token.kind = Kind::String;
    token.string.length = static_cast<uint32_t>(text.size());
    token.string.text = text.data();
    return token;
  }

  /// A `Break` token: `numSpaces` (at most 2^30) blanks if not taken; if
  /// taken, a new line indented by the current indentation plus `offset`.
  static Token makeBreak(uint32_t numSpaces = 1, int32_t offset = 0,
                         bool neverBreak = false) {
    assert(numSpaces <= (1u << 30) && "break too wide");
    Token token;
    token.kind = Kind::Break;
    token.brk.numSpaces = numSpaces;
    token.brk.offset = offset;
    token.brk.neverBreak = neverBreak;
    return token;
  }

  /// A `Begin` token opening a group broken in the style `breaks` and, when
  /// broken, indented by `offset` relative to `indentBase`.
  static Token makeBegin(int32_t offset = 2,
                         BreakStyle breaks = BreakStyle::Inconsistent,
                         IndentBase indentBase = IndentBase::Indentation) {
    Token token;
    token.kind = Kind::Begin;
    token.begin.offset = offset;
    token.begin.breaks = breaks;
    token.begin.indentBase = indentBase;
    return token;
  }

  /// An `End` token closing the innermost open group.
  static Token makeEnd() {
    Token token;
    token.kind = Kind::End;
    return token;
  }

  /// A `Callback` token: the listener's `print()` runs when the printer
  /// reaches it in the output.
  static Token makeCallback() {
    Token token;
    token.kind = Kind::Callback;
    return token;
  }
};
static_assert(std::is_trivially_copyable_v<Token>,
              "tokens are passed and buffered by value");

namespace detail {
/// A double-ended queue of trivially copyable values in one circular array
/// whose capacity doubles when full and never shrinks. Pushing, popping at
/// either end and indexing are constant time without allocation once the
/// queue has reached its largest size; the pretty printer's buffers stay as
/// small as a line, so they stop allocating almost at once. A queue is owned
/// by one printer and is neither copied nor moved.
template <typename T> class RingQueue {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved bytewise");

public:
  RingQueue() = default;
  RingQueue(const RingQueue &) = delete;
  RingQueue &operator=(const RingQueue &) = delete;

  bool empty() const { return count == 0; }
  size_t size() const { return count; }

  T &operator[](size_t index) { return data[(head + index) & mask]; }
  T &front() { return data[head]; }
  T &back() { return (*this)[count - 1]; }

  /// Appends an element with unspecified contents and returns it, for the
  /// caller to fill in place.
  T &appendUninitialized() {
    if (LLVM_UNLIKELY(count == capacity()))
      grow();
    return (*this)[count++];
  }
  void push_back(const T &value) { appendUninitialized() = value; }
  void pop_front() {
    head = (head + 1) & mask;
    --count;
  }
  void pop_back() { --count; }
  /// Calls `consume` on the elements from the front until it returns false,
  /// and removes those it accepted; returns how many. The queue's state stays
  /// in registers meanwhile, which matters when `consume` writes through
  /// pointers the compiler cannot tell apart from it.
  template <typename Consume> size_t popFrontWhile(Consume consume) {
    T *elements = data.get();
    size_t first = head, numPopped = 0;
    for (size_t numLeft = count; numPopped != numLeft; ++numPopped) {
      if (!consume(elements[first]))
        break;
      first = (first + 1) & mask;
    }
    head = first;
    count -= numPopped;
    return numPopped;
  }
  /// Empties the queue, keeping its storage.
  void clear() {
    head = 0;
    count = 0;
  }

private:
  size_t capacity() const { return data ? mask + 1 : 0; }
  /// Out of line, so that the inline pushes stay small.
  LLVM_ATTRIBUTE_NOINLINE void grow() {
    size_t newCapacity = std::max<size_t>(16, 2 * capacity());
    std::unique_ptr<T[]> newData(new T[newCapacity]);
    for (size_t i = 0; i < count; ++i)
      newData[i] = (*this)[i];
    data = std::move(newData);
    head = 0;
    mask = newCapacity - 1;
  }

  std::unique_ptr<T[]> data;
  size_t head = 0;
  size_t count = 0;
  size_t mask = 0;
};
} // namespace detail

/// Lays out a stream of tokens within a margin and writes the result to an
/// output stream.
///
/// Tokens reach the engine only through `add`; `eof` ends the stream. The
/// engine never writes blanks at the end of a line nor indentation on a line
/// that stays empty: blanks are owed and written only when the next string or
/// callback comes. `eof` writes neither a final newline nor owed blanks. All
/// indentation is clamped to 0..`maxIndent`. The engine reports no errors.
///
/// Each time the lookahead buffer is reset (a `Begin` or `Break` added while
/// nothing is pending, `eof` with nothing left pending, `clear()`), the
/// listener's `clear()` is called unless `setSuppressListenerClear(true)` was
/// called; from then on no buffered token refers to earlier strings.
///
/// An instance is used by one thread at a time.
class PrettyPrinter {
public:
  /// The size given to a pending token that has to be decided before its
  /// extent is known; a group of this size is broken whenever fewer columns
  /// are left on the line.
  static constexpr int32_t kInfinity = 0x7FFF;

  /// The value of the running totals beyond which they are rebased to 1.
  static constexpr int64_t kRebaseThreshold = int64_t(1) << 28;

  /// The bound on indentation when the owner gives none.
  static constexpr uint32_t kUnboundedIndent =
      std::numeric_limits<int32_t>::max();

  /// Notified by the engine at each buffer reset and at each `Callback`
  /// token. Every operation does nothing by default.
  class Listener {
  public:
    virtual ~Listener();
    /// The engine has reset its token buffer: no buffered token refers to
    /// anything any longer.
    virtual void clear();
    /// The engine has reached a `Callback` token in the output; the blanks
    /// owed before it have already been written. Must not add tokens to the
    /// engine that calls it.
    virtual void print();
  };

  /// A token in the lookahead buffer with its size. A negative size marks a
  /// token whose extent is not yet known. Sizes, like the running totals they
  /// are computed from, are 64 bits wide: the text pending in the buffer may
  /// exceed 2^31 columns (a few wide breaks), and must not wrap around.
  struct FormattedToken {
    Token token;
    int64_t size;
  };

  /// One group being printed.
  struct PrintFrame {
    enum class Mode : uint32_t {
      Consistent = 0,
      Inconsistent = 1,
      Never = 2,
      /// The group fits and is printed flat.
      Fits = 3,
    };
    /// The indentation the group established; 0 for `Fits` and `Never`.
    uint32_t indent;
    Mode mode;
  };

  /// Creates a printer writing to `os` (borrowed) with lines of `margin`
  /// columns. Output starts at column `startColumn`; lines broken outside
  /// every group are indented by `baseIndent`; no indentation exceeds
  /// `maxIndent`. `defaultMode` settles how breaks outside every group
  /// behave: `Inconsistent` takes one when the text up to the next break
  /// does not fit, `Consistent` takes every one, `Fits` none; it must not be
  /// `Never`. `listener` (borrowed, may be null) is notified at resets and
  /// callbacks. `margin` and `maxIndent` must not exceed 2^31 - 1.
  PrettyPrinter(llvm::raw_ostream &os, uint32_t margin, uint32_t baseIndent = 0,
                uint32_t startColumn = 0, uint32_t maxIndent = kUnboundedIndent,
                PrintFrame::Mode defaultMode = PrintFrame::Mode::Inconsistent,
                Listener *listener = nullptr);
  PrettyPrinter(const PrettyPrinter &) = delete;
  PrettyPrinter &operator=(const PrettyPrinter &) = delete;

  /// Enters the next token of the stream. Tokens of an unknown kind are
  /// ignored.
  void add(Token token) {
    // Inline, so that the payload reaches the engine in registers and a
    // caller that names the kind skips the dispatch; the kinds are tested
    // most frequent first, which predicts better than a jump table.
    Token::Kind kind = token.kind;
    if (kind == Token::Kind::String)
      addString(token.string);
    else if (kind == Token::Kind::Break)
      addBreak(token.brk);
    else if (kind == Token::Kind::End)
      addEnd();
    else if (kind == Token::Kind::Begin)
      addBegin(token.begin);
    else if (kind == Token::Kind::Callback)
      addCallback();
  }

  /// Ends the stream: prints everything that is resolved and resets the
  /// buffer if nothing is left pending. A group left open stays buffered,
  /// and later tokens continue the same buffer.
  void eof();

  /// Resets the buffer, dropping what it holds unprinted, and notifies the
  /// listener unless withheld. Only for use when nothing is pending.
  void clear();

  /// When set, buffer resets no longer call the listener's `clear()`; for an
  /// owner that keeps saved strings alive across resets.
  void setSuppressListenerClear(bool suppress) {
    suppressListenerClear = suppress;
  }
  bool getSuppressListenerClear() const { return suppressListenerClear; }

  uint32_t getMargin() const { return margin; }
  uint32_t getMaxIndent() const { return maxIndent; }

  /// The number of tokens in the lookahead buffer and of pending tokens; for
  /// measuring how much the engine holds.
  size_t getNumBufferedTokens() const { return tokens.size(); }
  size_t getNumPendingTokens() const { return scanStack.size(); }

private:
  // `add` for each kind of token. While something is pending, which is most
  // of the time, a token is buffered inline, without a call: for short
  // tokens the call costs as much as the buffering.
  void addString(const Token::StringPayload &string) {
    if (LLVM_UNLIKELY(scanStack.empty()))
      return printUnbuffered(Token::Kind::String, string.text, string.length);
    appendToken(Token::Kind::String, string.length).token.string = string;
    rightTotal += string.length;
    // The first test of `checkStream`'s loop, which usually fails.
    if (bufferedTextExceedsSpace())
      checkStream();
  }
  void addBreak(const Token::BreakPayload &brk) {
    if (LLVM_UNLIKELY(scanStack.empty()))
      clear();
    else
      checkStack();
    scanStack.push_back(nextIndex());
    appendToken(Token::Kind::Break, -rightTotal).token.brk = brk;
    rightTotal += brk.numSpaces;
  }
  void addBegin(const Token::BeginPayload &begin) {
    if (LLVM_UNLIKELY(scanStack.empty()))
      clear();
    scanStack.push_back(nextIndex());
    appendToken(Token::Kind::Begin, -rightTotal).token.begin = begin;
  }
  void addEnd() {
    if (LLVM_UNLIKELY(scanStack.empty()))
      return printUnbuffered(Token::Kind::End);
    scanStack.push_back(nextIndex());
    appendToken(Token::Kind::End, -1);
  }
  void addCallback() {
    if (LLVM_UNLIKELY(scanStack.empty()))
      return printUnbuffered(Token::Kind::Callback);
    appendToken(Token::Kind::Callback, 0);
  }

  /// The absolute index the next buffered token gets.
  uint32_t nextIndex() const {
    return static_cast<uint32_t>(tokens.size()) + tokenOffset;
  }
  /// Appends a token of `kind` with `size` to the buffer and returns it, for
  /// the caller to fill in its payload. Filled in place: building the pair on
  /// the stack first costs a stalled store-to-load forwarding on every token.
  FormattedToken &appendToken(Token::Kind kind, int64_t size) {
    FormattedToken &slot = tokens.appendUninitialized();
    slot.token.kind = kind;
    slot.size = size;
    return slot;
  }
  /// Prints a token added while nothing is pending, with its length as its
  /// size if it is a string.
  void printUnbuffered(Token::Kind kind, const char *text = nullptr,
                       uint32_t length = 0);

  // The steps called by the inline ones above are exported; the others are
  // hidden so that they can be inlined into each other.
  void checkStream();
  void checkStack();
  LLVM_LIBRARY_VISIBILITY void advanceLeft();
  LLVM_LIBRARY_VISIBILITY void rebaseIfNeeded();

  /// Clamps a computed indentation to 0..`maxIndent`.
  LLVM_LIBRARY_VISIBILITY uint32_t clampIndent(int64_t value) const;
  /// Writes the blanks owed, if any.
  LLVM_LIBRARY_VISIBILITY void writePendingSpaces();
  /// Print a token of each kind.
  LLVM_LIBRARY_VISIBILITY void printString(const Token::StringPayload &string,
                                           int64_t size);
  LLVM_LIBRARY_VISIBILITY void printBreak(const Token::BreakPayload &brk,
                                          int64_t size);
  LLVM_LIBRARY_VISIBILITY void printBegin(const Token::BeginPayload &begin,
                                          int64_t size);
  LLVM_LIBRARY_VISIBILITY void printEnd();
  LLVM_LIBRARY_VISIBILITY void printCallback();
  bool bufferedTextExceedsSpace() const {
    return rightTotal - leftTotal > space;
  }
  const PrintFrame &currentFrame() const {
    return printStack.empty() ? defaultFrame : printStack.back();
  }

  /// Columns left on the current line; negative once past the margin. The
  /// position, the totals and the owed blanks are 64 bits wide so that no
  /// stream of strings and breaks within their documented limits overflows
  /// them.
  int64_t space;
  /// Running length of the text printed from the buffer.
  int64_t leftTotal = 1;
  /// Running length of the text entered into the buffer.
  int64_t rightTotal = 1;
  /// The lookahead buffer, oldest at the front.
  detail::RingQueue<FormattedToken> tokens;
  /// Tokens removed from the front of `tokens` since the last reset or rebase.
  uint32_t tokenOffset = 0;
  /// Absolute indices of the pending `Begin`, `Break` and `End` tokens, in
  /// increasing order; the back is the top.
  detail::RingQueue<uint32_t> scanStack;
  llvm::SmallVector<PrintFrame, 16> printStack;
  /// The frame in force when `printStack` is empty.
  PrintFrame defaultFrame;
  /// The number of `Never` frames on `printStack`.
  uint32_t neverBreakDepth = 0;
  /// The current indentation, that of the innermost broken group.
  uint32_t indent;
  /// Blanks owed to the output, written before the next string or callback.
  uint64_t pendingSpaces = 0;
  uint32_t margin;
  uint32_t maxIndent;
  llvm::raw_ostream &os;
  Listener *listener;
  bool suppressListenerClear = false;
};

/// A listener that owns copies of token strings and frees them all when the
/// printer reports that its buffer has been reset, that is exactly when no
/// buffered token can refer to them any longer.
///
/// A string saved for a token must be added to the printer before anything
/// that can reset its buffer happens.
class TokenStringSaver : public PrettyPrinter::Listener {
public:
  ~TokenStringSaver() override;

  /// Copies `text` into the saver and returns the copy, valid until the next
  /// `clear()`; ready for `Token::makeString`.
  llvm::StringRef save(const llvm::Twine &text) {
    // A single string, the usual case, is copied inline, without a call and
    // without a detour through a buffer. (Not through `llvm::StringSaver`,
    // whose code lives in the LLVM library: under AddressSanitizer the slabs
    // that `clear()` poisons must be unpoisoned by code built the same way.)
    if (text.isSingleStringRef())
      return copy(text.getSingleStringRef());
    return saveConcatenation(text);
  }

  /// Frees every copy handed out so far, keeping the first slab for reuse.
  void clear() override;

private:
  /// Copies `value` into the allocator.
  llvm::StringRef copy(llvm::StringRef value) {
    if (value.empty())
      return {};
    char *data = allocator.Allocate<char>(value.size());
    std::memcpy(data, value.data(), value.size());
    return {data, value.size()};
  }
  llvm::StringRef saveConcatenation(const llvm::Twine &text);

  llvm::BumpPtrAllocator allocator;
};

/// Adds tokens to a printer and owns the texts of its `String` tokens for as
/// long as the printer may still print them, and no longer: the printer prints
/// tokens in the order they were added and its lookahead buffer holds the
/// latest ones (`PrettyPrinter::getNumBufferedTokens()`), so every text of a
/// token added before the buffered ones has been printed and is freed.
/// Unlike a `TokenStringSaver`, which frees only when the buffer is reset and
/// so holds everything saved while one group stays open, a store holds only
/// the texts that the buffer refers to, and the buffer holds no more than the
/// rest of a line: its memory does not grow with the input however long the
/// printer buffers.
///
/// Every token must reach the printer through the store (`add`, `addString`),
/// so that the store's count of tokens is the printer's. Texts are kept in
/// blocks of `kBlockSize` bytes (a longer text in a block of its own); the
/// store holds the blocks that the buffered tokens' texts lie in, and one
/// spare block for reuse.
class TokenTextStore {
public:
  /// The size of the blocks that texts are copied into.
  static constexpr size_t kBlockSize = 1 << 16;

  explicit TokenTextStore(PrettyPrinter &printer) : printer(printer) {}
  TokenTextStore(const TokenTextStore &) = delete;
  TokenTextStore &operator=(const TokenTextStore &) = delete;

  /// Adds `token` to the printer, then frees the texts of the tokens that it
  /// has printed. A `String` token's text must outlive its printing, as for
  /// the printer itself (static text such as that of `detail::emitNBSP`).
  void add(Token token) {
    printer.add(token);
    ++numAdded;
    // Tokens numbered below the first buffered one have been printed.
    if (!blocks.empty() &&
        blocks.front().lastToken < numAdded - printer.getNumBufferedTokens())
      releasePrinted();
  }
  /// Adds a `String` token over a copy of `text` (at most 2^30 bytes), owned
  /// by the store until the printer has printed it.
  void addString(llvm::StringRef text) {
    if (blocks.empty() ||
        blocks.back().capacity - blocks.back().used < text.size())
      startBlock(text.size());
    Block &block = blocks.back();
    char *copy = block.data.get() + block.used;
    if (!text.empty())
      std::memcpy(copy, text.data(), text.size());
    block.used += text.size();
    // The token about to be added is number `numAdded`, counting from 0.
    block.lastToken = numAdded;
    add(Token::makeString({copy, text.size()}));
  }

  /// How many bytes of blocks the store holds; for measuring.
  size_t getNumBytesHeld() const;

private:
  struct Block {
    std::unique_ptr<char[]> data;
    size_t capacity = 0, used = 0;
    /// The number of the last token whose text lies in the block.
    uint64_t lastToken = 0;
  };

  /// Appends a block with room for `size` bytes.
  void startBlock(size_t size);
  /// Frees the blocks whose texts have all been printed.
  void releasePrinted();

  PrettyPrinter &printer;
  /// The number of tokens added so far.
  uint64_t numAdded = 0;
  /// The blocks in the order they were filled; the last is being filled.
  llvm::SmallVector<Block, 4> blocks;
  /// A freed block of `kBlockSize` bytes kept for the next one.
  std::unique_ptr<char[]> spare;
};

namespace detail {
/// Hands `count` blanks to `addToken` as `String` tokens of at most 128 bytes
/// each, whose text is a static table that needs no saving. Being text, they
/// are always printed and never become a line break.
void emitNBSP(unsigned count, llvm::function_ref<void(Token)> addToken);
} // namespace detail

} // namespace korvi::pretty

#endif // KORVI_SUPPORT_PRETTYPRINTER_H
