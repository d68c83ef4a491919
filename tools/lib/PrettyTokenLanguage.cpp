//===- PrettyTokenLanguage.cpp - The token language of 'pretty' ----------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "PrettyTokenLanguage.h"

#include "InputReader.h"

#include "korvi/support/PrettyPrinter.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace korvi;
using namespace korvi::pretty;
using namespace korvi::tool;
using llvm::StringRef;

namespace {

bool isSpecial(int c) {
  return StringRef("()[]{}@~^#").contains(c) || llvm::isSpace(c);
}

std::string quote(char c) { return std::string("'") + c + "'"; }

char closerOf(char opener) {
  return opener == '(' ? ')' : opener == '[' ? ']' : '}';
}

std::string formatPosition(uint64_t line, uint64_t column) {
  return std::to_string(line) + ":" + std::to_string(column);
}

Token openToken(char bracket, bool alignAfterBracket) {
  BreakStyle breaks = bracket == '('   ? BreakStyle::Inconsistent
                      : bracket == '[' ? BreakStyle::Consistent
                                       : BreakStyle::Never;
  if (alignAfterBracket)
    return Token::makeBegin(0, breaks, IndentBase::Column);
  return Token::makeBegin(2, breaks, IndentBase::Indentation);
}

/// The one-character texts of the brackets, which need no saving.
StringRef bracketText(char bracket) {
  static constexpr char kBrackets[] = "()[]{}";
  return StringRef(std::strchr(kBrackets, bracket), 1);
}

/// Reads the token language from an input and lays it out as it goes;
/// reports the first fault at its position and stops there.
class StreamingLayout {
public:
  StreamingLayout(InputReader &input, PrettyPrinter &printer)
      : input(input), printer(printer), store(printer) {}

  /// Lays out the whole input; false after reporting a fault.
  bool run() {
    bool atStart = true;
    for (int c; (c = input.peek()) >= 0;) {
      if (llvm::isSpace(c)) {
        while (input.peek() >= 0 && llvm::isSpace(input.peek()))
          next();
        if (!atStart && input.peek() >= 0)
          add(Token::makeBreak());
        continue;
      }
      atStart = false;
      if (!runItem(c))
        return false;
    }
    if (input.hasFailed())
      return false;
    if (!openers.empty()) {
      completeSegment();
      const Opener &opener = openers.back();
      return error(opener.line, opener.column, excerptOf(opener),
                   quote(opener.bracket) + " is never closed");
    }
    printer.eof();
    return true;
  }

private:
  /// An open bracket, where it is, and the segment that holds the excerpt
  /// of its line.
  struct Opener {
    char bracket;
    uint64_t line, column;
    size_t segment;
  };

  /// A piece of an input line kept for the excerpts of the brackets opened
  /// on it: from `kExcerptContext` bytes before the first of them to
  /// `kExcerptContext` bytes after the last (and one more, to tell whether
  /// the line goes on). Brackets close to each other share one.
  struct LineSegment {
    uint64_t firstColumn;
    std::string text;
    /// The column before which it keeps collecting the bytes read, or 0 once
    /// it is complete.
    uint64_t collectUntil;
  };

  /// Lays out the item that starts with `c`.
  bool runItem(int c) {
    uint64_t line = input.getLine(), column = input.getColumn();
    switch (c) {
    case '~':
      next();
      add(Token::makeBreak(1, 0, /*neverBreak=*/true));
      return true;
    case '^': {
      uint64_t count = 0;
      for (; input.peek() == '^'; next())
        if (++count == kMaxTextChunk) {
          addBlanks(count);
          count = 0;
        }
      addBlanks(count);
      return true;
    }
    case '#':
      next();
      add(Token::makeCallback());
      return true;
    case '@':
      next();
      if (input.peek() != '(' && input.peek() != '[' && input.peek() != '{')
        return error(line, column, input.finishExcerpt(column),
                     "'@' must be followed by '(', '[' or '{'");
      open(/*alignAfterBracket=*/true);
      return true;
    case '(':
    case '[':
    case '{':
      open(/*alignAfterBracket=*/false);
      return true;
    case ')':
    case ']':
    case '}':
      return close(c);
    default:
      return addText();
    }
  }

  void open(bool alignAfterBracket) {
    uint64_t column = input.getColumn();
    if (segments.empty() || !segments.back().collectUntil) {
      uint64_t from = column - std::min<uint64_t>(column - 1, kExcerptContext);
      segments.push_back({from, input.getLineFrom(from), 0});
    }
    segments.back().collectUntil = column + kExcerptContext + 1;
    openers.push_back({static_cast<char>(input.peek()), input.getLine(), column,
                       segments.size() - 1});
    char bracket = next();
    add(Token::makeString(bracketText(bracket)));
    add(openToken(bracket, alignAfterBracket));
  }

  bool close(char closer) {
    uint64_t line = input.getLine(), column = input.getColumn();
    if (openers.empty())
      return error(line, column, input.finishExcerpt(column),
                   quote(closer) + " closes no group");
    const Opener &opener = openers.back();
    if (char expected = closerOf(opener.bracket); expected != closer)
      return error(line, column, input.finishExcerpt(column),
                   quote(closer) + " closes the group opened by " +
                       quote(opener.bracket) + " at " +
                       formatPosition(opener.line, opener.column) +
                       ", which needs " + quote(expected));
    openers.pop_back();
    while (!segments.empty() &&
           (openers.empty() || openers.back().segment + 1 < segments.size()))
      segments.pop_back();
    next();
    add(Token::makeEnd());
    add(Token::makeString(bracketText(closer)));
    return true;
  }

  /// Adds a run of text, with its escapes resolved, as string tokens short
  /// enough for the printer and for the text store.
  bool addText() {
    text.clear();
    for (int c; (c = input.peek()) >= 0 && !isSpecial(c);) {
      if (c == '\\') {
        uint64_t line = input.getLine(), column = input.getColumn();
        next();
        if (input.peek() < 0)
          return error(line, column, input.finishExcerpt(column),
                       "'\\' at the end of the input escapes nothing");
      }
      text.push_back(next());
      if (text.size() == kMaxTextChunk) {
        addSaved(text);
        text.clear();
      }
    }
    if (!text.empty())
      addSaved(text);
    return true;
  }

  void addBlanks(uint64_t count) {
    detail::emitNBSP(static_cast<unsigned>(count),
                     [&](Token token) { add(token); });
  }

  void addSaved(StringRef value) { store.addString(value); }

  void add(Token token) { store.add(token); }

  /// Consumes the next character, collecting it for the segment that is
  /// still collecting.
  char next() {
    if (input.peek() == '\n')
      completeSegment();
    char c = input.get();
    if (segments.empty() || !segments.back().collectUntil)
      return c;
    LineSegment &segment = segments.back();
    segment.text.push_back(c);
    // A carriage return that ends the line is not kept; one that does not
    // is the byte telling that the line goes on.
    if (input.getColumn() == segment.collectUntil &&
        (c != '\r' || (input.peek() >= 0 && input.peek() != '\n')))
      segment.collectUntil = 0;
    return c;
  }

  /// Completes the segment still collecting at the end of its line.
  void completeSegment() {
    if (segments.empty() || !segments.back().collectUntil)
      return;
    LineSegment &segment = segments.back();
    if (!segment.text.empty() && segment.text.back() == '\r')
      segment.text.pop_back();
    segment.collectUntil = 0;
  }

  /// The excerpt of the line of the open bracket `opener`, whose segment is
  /// complete.
  LineExcerpt excerptOf(const Opener &opener) const {
    StringRef text = segments[opener.segment].text;
    size_t at = opener.column - segments[opener.segment].firstColumn;
    return makeLineExcerpt(opener.column, text.take_front(at),
                           text.drop_front(at), /*continues=*/false);
  }

  bool error(uint64_t line, uint64_t column, const LineExcerpt &excerpt,
             const llvm::Twine &message) {
    reportErrorInLine(input.getName(), line, column, excerpt, message);
    return false;
  }

  /// The longest text handed to the printer in one token: one block of the
  /// text store, so that a longer run of text goes to the printer in pieces
  /// (which lay out as the whole would, having no break between them).
  static constexpr size_t kMaxTextChunk = TokenTextStore::kBlockSize;

  InputReader &input;
  PrettyPrinter &printer;
  TokenTextStore store;
  llvm::SmallVector<Opener> openers;
  /// The segments that the open brackets refer to, in input order.
  std::vector<LineSegment> segments;
  std::string text;
};

} // namespace

bool korvi::tool::layOutTokenLanguage(InputReader &input,
                                      PrettyPrinter &printer) {
  return StreamingLayout(input, printer).run();
}
