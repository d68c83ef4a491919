//===- PrettyCommand.cpp - The 'pretty' subcommand ------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `korvi-tool pretty [--margin N] FILE` lays out a small token language with
// the pretty printer and writes the text to stdout ("-" reads stdin):
//
//   (  [  {    print the bracket and open a group, indented by 2 when broken:
//              '(' breaks only where the text up to the next break does not
//              fit, '[' breaks at every break once the group does not fit,
//              '{' never breaks
//   @( @[ @{   the same, but broken lines align with the column after the
//              bracket
//   )  ]  }    close the group opened by the matching bracket and print it
//   blanks     a run of whitespace, newlines included, is a break of one space;
//              outside every group each break starts a new line; blanks at
//              the start and end of the input are ignored
//   ~          a space that is never broken (dropped at the end of a line)
//   ^          a blank that is text: kept even at the end of a line
//   #          a mark; the line and column of every mark follow the text
//   \c         the character c as text, without its meaning above
//   other      a run of other characters is text
//
// The default margin is 80; no line is indented past the margin.
//
// The input is laid out as it is read: the command holds the texts the
// printer has not printed yet, the open brackets, and for error messages a
// bounded excerpt of the current line and of the lines of open brackets, but
// not the input as a whole nor a whole line, so its memory grows neither with
// the input nor with the length of a line. Unbalanced or mismatched brackets
// are reported with their position and an excerpt of their line and stop the
// layout; what was laid out before the fault has been written.
//
//===----------------------------------------------------------------------===//

#include "CommandLine.h"
#include "Commands.h"
#include "InputReader.h"

#include "korvi/support/PrettyPrinter.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

using namespace korvi;
using namespace korvi::pretty;
using korvi::tool::kExcerptContext;
using korvi::tool::LineExcerpt;
using korvi::tool::makeLineExcerpt;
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

/// Owns the texts of the string tokens given to the printer until it has
/// printed them. The printer prints tokens in the order they were added, and
/// its buffer holds the latest ones, so every text of a token older than the
/// buffered ones has been printed and can go; unlike a `TokenStringSaver`,
/// which frees only when the buffer is reset, this keeps no more than the
/// buffer refers to, however long the printer buffers.
class TextStore {
public:
  /// Copies `text`, the text of the token numbered `token`.
  StringRef save(StringRef text, uint64_t token) {
    if (blocks.empty() ||
        blocks.back().capacity - blocks.back().used < text.size()) {
      Block block;
      block.capacity = std::max(kBlockSize, text.size());
      if (block.capacity == kBlockSize && spare)
        block.data = std::move(spare);
      else
        block.data.reset(new char[block.capacity]);
      blocks.push_back(std::move(block));
    }
    Block &block = blocks.back();
    char *copy = block.data.get() + block.used;
    std::memcpy(copy, text.data(), text.size());
    block.used += text.size();
    block.lastToken = token;
    return {copy, text.size()};
  }

  /// Frees the texts of the tokens numbered below `firstBuffered`.
  void release(uint64_t firstBuffered) {
    while (!blocks.empty() && blocks.front().lastToken < firstBuffered) {
      if (blocks.front().capacity == kBlockSize)
        spare = std::move(blocks.front().data);
      blocks.pop_front();
    }
  }

private:
  static constexpr size_t kBlockSize = 1 << 16;
  struct Block {
    std::unique_ptr<char[]> data;
    size_t capacity = 0, used = 0;
    uint64_t lastToken = 0;
  };
  std::deque<Block> blocks;
  /// A freed block kept for the next one.
  std::unique_ptr<char[]> spare;
};

/// Passes the output on to another stream and counts its lines, so that the
/// position of a mark is known without keeping the output. (A
/// `formatted_raw_ostream` counts columns in characters and tab stops; marks
/// count bytes, as the printer does.)
class LineCountingStream : public llvm::raw_ostream {
public:
  explicit LineCountingStream(llvm::raw_ostream &out) : out(out) {
    SetBufferSize(1 << 16);
  }
  ~LineCountingStream() override { flush(); }

  /// The 1-based line and column at which the next byte goes.
  std::pair<uint64_t, uint64_t> getPosition() {
    flush();
    return {line, written - lineStart + 1};
  }

private:
  void write_impl(const char *data, size_t size) override {
    for (const char *at = data, *end = data + size;
         (at = static_cast<const char *>(std::memchr(at, '\n', end - at)));
         ++at) {
      ++line;
      lineStart = written + (at - data) + 1;
    }
    written += size;
    out.write(data, size);
  }
  uint64_t current_pos() const override { return written; }

  llvm::raw_ostream &out;
  uint64_t written = 0, line = 1, lineStart = 0;
};

/// Records where each mark lands.
class MarkRecorder : public PrettyPrinter::Listener {
public:
  explicit MarkRecorder(LineCountingStream &os) : os(os) {}
  void print() override { marks.push_back(os.getPosition()); }

  LineCountingStream &os;
  llvm::SmallVector<std::pair<uint64_t, uint64_t>> marks;
};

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
  StreamingLayout(tool::InputReader &input, PrettyPrinter &printer)
      : input(input), printer(printer) {}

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

  void addSaved(StringRef value) {
    add(Token::makeString(store.save(value, numAdded)));
  }

  void add(Token token) {
    printer.add(token);
    ++numAdded;
    store.release(numAdded - printer.getNumBufferedTokens());
  }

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
    tool::reportErrorInLine(input.getName(), line, column, excerpt, message);
    return false;
  }

  /// The longest text handed to the printer in one token.
  static constexpr size_t kMaxTextChunk = 1 << 16;

  tool::InputReader &input;
  PrettyPrinter &printer;
  TextStore store;
  uint64_t numAdded = 0;
  llvm::SmallVector<Opener> openers;
  /// The segments that the open brackets refer to, in input order.
  std::vector<LineSegment> segments;
  std::string text;
};

int runPrettyCommand(tool::SubcommandInvocation &invocation) {
  std::optional<uint64_t> margin;
  std::optional<StringRef> path;
  tool::ArgumentParser &parser = invocation.getParser();
  parser.addOption("margin", "N", "the margin, 80 by default", margin, 0,
                   std::numeric_limits<int32_t>::max());
  parser.addPositional("FILE", "the token file, '-' for standard input", path);
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;

  std::unique_ptr<tool::InputReader> input = tool::InputReader::open(*path);
  if (!input)
    return tool::kDataErrorExitCode;

  LineCountingStream os(invocation.getOutput());
  MarkRecorder recorder(os);
  unsigned width = margin.value_or(80);
  PrettyPrinter printer(os, width, /*baseIndent=*/0, /*startColumn=*/0,
                        /*maxIndent=*/width,
                        PrettyPrinter::PrintFrame::Mode::Consistent, &recorder);
  if (!StreamingLayout(*input, printer).run())
    return tool::kDataErrorExitCode;

  if (os.tell() != 0)
    os << "\n";
  os.flush();
  if (!recorder.marks.empty()) {
    llvm::raw_ostream &output = invocation.getOutput();
    output << "marks:";
    for (auto [line, column] : recorder.marks)
      output << " " << line << ":" << column;
    output << "\n";
  }
  return 0;
}

} // namespace

const tool::Subcommand korvi::tool::kPrettySubcommand = {
    "pretty", "lay out bracketed tokens within a margin",
    "Lays out a token language within a margin: '(' '[' '{' open groups that "
    "break\ninconsistently, consistently and never, '@' before one aligns its "
    "lines after\nthe bracket, blanks are breaks, '~' is a fixed space, '^' a "
    "kept blank, '#' a\nmark, '\\c' the character c as text.",
    runPrettyCommand};
