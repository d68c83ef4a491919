//===- PrettyPrinterTest.cpp - Oppen-style pretty printer tests -----------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/PrettyPrinter.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/Support/raw_ostream.h"

#include "gtest/gtest.h"

#include <cstring>
#include <string>
#include <vector>

using namespace korvi::pretty;
using Mode = PrettyPrinter::PrintFrame::Mode;

namespace {

Token str(llvm::StringRef text) { return Token::makeString(text); }
Token brk(uint32_t numSpaces = 1, int32_t offset = 0) {
  return Token::makeBreak(numSpaces, offset);
}
Token fixedSpace(uint32_t numSpaces = 1) {
  return Token::makeBreak(numSpaces, 0, /*neverBreak=*/true);
}
Token group(int32_t offset, BreakStyle breaks,
            IndentBase base = IndentBase::Indentation) {
  return Token::makeBegin(offset, breaks, base);
}
Token end() { return Token::makeEnd(); }

constexpr BreakStyle kConsistent = BreakStyle::Consistent;
constexpr BreakStyle kInconsistent = BreakStyle::Inconsistent;
constexpr BreakStyle kNever = BreakStyle::Never;

/// Counts the listener's notifications and records the output position at
/// each callback.
struct RecordingListener : PrettyPrinter::Listener {
  explicit RecordingListener(llvm::raw_ostream &os) : os(os) {}
  void clear() override { ++numClears; }
  void print() override { callbackPositions.push_back(os.tell()); }

  llvm::raw_ostream &os;
  unsigned numClears = 0;
  std::vector<uint64_t> callbackPositions;
};

/// Lays out `tokens` at `margin` with the other parameters at their defaults
/// unless given, and returns the text.
std::string layout(llvm::ArrayRef<Token> tokens, uint32_t margin,
                   uint32_t maxIndent = PrettyPrinter::kUnboundedIndent) {
  std::string out;
  llvm::raw_string_ostream os(out);
  PrettyPrinter printer(os, margin, /*baseIndent=*/0, /*startColumn=*/0,
                        maxIndent);
  for (Token token : tokens)
    printer.add(token);
  printer.eof();
  return out;
}

std::vector<Token> callExample(BreakStyle breaks) {
  return {str("f("),   group(0, breaks, IndentBase::Column),
          str("aaaa"), str(","),
          brk(),       str("bbbb"),
          str(","),    brk(),
          str("cccc"), end(),
          str(")")};
}

struct LayoutCase {
  const char *name;
  std::vector<Token> tokens;
  uint32_t margin;
  const char *expected;
  uint32_t maxIndent = PrettyPrinter::kUnboundedIndent;
};

void checkLayouts(llvm::ArrayRef<LayoutCase> cases) {
  for (const LayoutCase &c : cases)
    EXPECT_EQ(layout(c.tokens, c.margin, c.maxIndent), c.expected) << c.name;
}

TEST(PrettyPrinterTest, GroupStyles) {
  std::vector<Token> fill = {group(2, kInconsistent)};
  std::vector<Token> column = {group(2, kConsistent)};
  for (int i = 0; i < 8; ++i) {
    if (i != 0) {
      fill.push_back(brk());
      column.push_back(brk());
    }
    fill.push_back(str("aa"));
    column.push_back(str("aa"));
  }
  fill.push_back(end());
  column.push_back(end());

  checkLayouts({
      {"call, inconsistent, 16", callExample(kInconsistent), 16,
       "f(aaaa, bbbb,\n  cccc)"},
      {"call, consistent, 16", callExample(kConsistent), 16,
       "f(aaaa,\n  bbbb,\n  cccc)"},
      {"call, inconsistent, 40", callExample(kInconsistent), 40,
       "f(aaaa, bbbb, cccc)"},
      {"call, consistent, 40", callExample(kConsistent), 40,
       "f(aaaa, bbbb, cccc)"},
      // Lines fill up to the margin exactly, continuation lines included.
      {"fill", fill, 10, "aa aa aa\n  aa aa aa\n  aa aa"},
      {"one per line", column, 10,
       "aa\n  aa\n  aa\n  aa\n  aa\n  aa\n  aa\n  aa"},
      {"fill fits", fill, 23, "aa aa aa aa aa aa aa aa"},
      // A closed group that fits is measured together with the text up to
      // the next break, and nested broken groups restore the outer indent.
      {"nested",
       {group(1, kConsistent), str("a"), brk(), group(2, kConsistent), str("b"),
        brk(), str("c"), end(), brk(), str("d"), end()},
       3,
       "a\n b\n   c\n d"},
      {"closed group measured to next break",
       {group(0, kInconsistent), str("aaa"), brk(), group(0, kConsistent),
        str("b"), brk(), str("c"), end(), str(","), brk(), str("d"), end()},
       7,
       "aaa\nb c, d"},
  });
}

TEST(PrettyPrinterTest, NeverBreaking) {
  checkLayouts({
      // Nothing inside a Never group breaks, nested groups included; the
      // breaks after it are taken again.
      {"never with nested group",
       {group(2, kNever), str("aaaa"), brk(), str("bbbb"), brk(),
        group(2, kConsistent), str("cccc"), brk(), str("dddd"), end(), end(),
        brk(), str("eeee")},
       10,
       "aaaa bbbb cccc dddd\neeee"},
      // Closing a Never group nested in another keeps the outer one in force.
      {"never in never",
       {group(0, kNever), str("aaaa"), group(0, kNever), str("bb"), brk(),
        str("cc"), end(), brk(), str("dddd"), end(), brk(), str("e")},
       4,
       "aaaabb cc dddd\ne"},
      // A group after a closed Never group is laid out normally.
      {"consistent after never",
       {group(0, kNever), str("aaaa"), brk(), str("bbbb"), end(), brk(),
        group(2, kConsistent), str("cc"), brk(), str("dd"), end()},
       4,
       "aaaa bbbb\ncc\n  dd"},
      {"never-break flag",
       {group(2, kConsistent), str("aaaa"), brk(), str("bbbb"), fixedSpace(),
        str("cccc"), brk(), str("dddd"), end()},
       10,
       "aaaa\n  bbbb cccc\n  dddd"},
  });
}

TEST(PrettyPrinterTest, Indentation) {
  checkLayouts({
      {"column base",
       {str("xxxx"), group(2, kConsistent, IndentBase::Column), str("a"), brk(),
        str("b"), end()},
       5,
       "xxxxa\n      b"},
      {"indentation base",
       {str("xxxx"), group(2, kConsistent, IndentBase::Indentation), str("a"),
        brk(), str("b"), end()},
       5,
       "xxxxa\n  b"},
      // A string longer than the margin is written at once; a group opened
      // past the margin is still based on its column.
      {"column past the margin",
       {str("xxxxxxxx"), group(1, kConsistent, IndentBase::Column), str("a"),
        brk(), str("b"), end()},
       4,
       "xxxxxxxxa\n         b"},
      {"column past the margin, clamped",
       {str("xxxxxxxx"), group(1, kConsistent, IndentBase::Column), str("a"),
        brk(), str("b"), end()},
       4,
       "xxxxxxxxa\n      b",
       /*maxIndent=*/6},
      {"group offset clamped at 0",
       {str("xx"), group(-10, kConsistent, IndentBase::Column), str("a"), brk(),
        str("b"), end()},
       2,
       "xxa\nb"},
      {"break offset clamped at 0",
       {group(2, kConsistent), str("a"), brk(1, -5), str("b"), end()},
       1,
       "a\nb"},
      {"break offset clamped at maxIndent",
       {group(2, kConsistent), str("a"), brk(1, 100), str("b"), end()},
       1,
       "a\n   b",
       /*maxIndent=*/3},
      {"nested offsets clamped at maxIndent",
       {group(3, kConsistent), str("a"), brk(), group(3, kConsistent), str("b"),
        brk(), str("c"), end(), end()},
       1,
       "a\n   b\n    c",
       /*maxIndent=*/4},
      // With maxIndent above the margin lines start past it; with no room
      // left every considered break is taken, in inconsistent groups too.
      {"maxIndent above the margin",
       {group(6, kInconsistent), str("aaaaa"), brk(), str("b"), brk(),
        group(0, kInconsistent), str("c"), brk(0), str("d"), end(), end()},
       4,
       "aaaaa\n      b\n      c\n      d",
       /*maxIndent=*/10},
  });
}

TEST(PrettyPrinterTest, OwedBlanks) {
  checkLayouts({
      // A taken break drops the blanks owed on the line it ends, and a line
      // that stays empty gets no indentation.
      {"no trailing blanks, empty line bare",
       {group(4, kConsistent), str("a"), fixedSpace(2), brk(3), brk(3),
        str("b"), end()},
       1,
       "a\n\n    b"},
      {"eof leaves owed blanks unwritten",
       {group(0, kInconsistent), str("a"), brk(3), end()},
       10,
       "a"},
      {"empty string writes owed blanks",
       {group(0, kInconsistent), str("a"), brk(2), str(""), end()},
       10,
       "a  "},
      {"empty string writes indentation",
       {group(2, kConsistent), str("aaaa"), brk(), str(""), end()},
       3,
       "aaaa\n  "},
  });
}

// A pending group is forced to the infinite size 32767 when its text runs
// past the line, and so is broken only if fewer columns than that are left.
TEST(PrettyPrinterTest, ForcedGroupSize) {
  std::string half(20000, 'x');
  std::vector<Token> tokens = {group(0, kConsistent), str(half), brk(),
                               str(half), end()};
  EXPECT_EQ(layout(tokens, 32766), half + "\n" + half);
  EXPECT_EQ(layout(tokens, 32767), half + " " + half);
}

TEST(PrettyPrinterTest, ConstructorParameters) {
  std::vector<Token> topLevel = {str("aaa"), brk(), str("bbb"), brk(),
                                 str("ccc")};
  struct Case {
    uint32_t baseIndent, startColumn;
    Mode mode;
    const char *expected;
  } cases[] = {
      {0, 0, Mode::Inconsistent, "aaa bbb\nccc"},
      {0, 0, Mode::Consistent, "aaa\nbbb\nccc"},
      {0, 0, Mode::Fits, "aaa bbb ccc"},
      {2, 0, Mode::Inconsistent, "aaa bbb\n  ccc"},
      {2, 4, Mode::Inconsistent, "aaa\n  bbb ccc"},
  };
  for (const Case &c : cases) {
    std::string out;
    llvm::raw_string_ostream os(out);
    PrettyPrinter printer(os, 9, c.baseIndent, c.startColumn,
                          PrettyPrinter::kUnboundedIndent, c.mode);
    for (Token token : topLevel)
      printer.add(token);
    printer.eof();
    EXPECT_EQ(out, c.expected) << c.baseIndent << " " << c.startColumn;
  }
}

TEST(PrettyPrinterTest, Callbacks) {
  std::string out;
  llvm::raw_string_ostream os(out);
  RecordingListener listener(os);
  PrettyPrinter printer(os, 6, 0, 0, PrettyPrinter::kUnboundedIndent,
                        Mode::Inconsistent, &listener);
  // Nothing pending: at once.
  printer.add(str("ab"));
  printer.add(Token::makeCallback());
  EXPECT_EQ(listener.callbackPositions, std::vector<uint64_t>{2});
  // Buffered behind a pending group: at its place, after the owed blanks
  // and after the indentation of a taken break.
  printer.add(group(1, kConsistent));
  printer.add(fixedSpace(2));
  printer.add(Token::makeCallback());
  printer.add(str("cd"));
  EXPECT_EQ(listener.callbackPositions, std::vector<uint64_t>{2});
  printer.add(brk());
  printer.add(Token::makeCallback());
  printer.add(str("ef"));
  printer.add(end());
  printer.eof();
  EXPECT_EQ(out, "ab  cd\n ef");
  EXPECT_EQ(listener.callbackPositions, (std::vector<uint64_t>{2, 4, 8}));
  // Printed blanks are not owed again.
  printer.add(brk(2));
  printer.add(Token::makeCallback());
  printer.add(str(""));
  printer.eof();
  EXPECT_EQ(out, "ab  cd\n ef  ");

  // Without a listener a callback only writes the owed blanks.
  std::string bare;
  llvm::raw_string_ostream bareOS(bare);
  PrettyPrinter unlistened(bareOS, 10);
  unlistened.add(str("a"));
  unlistened.add(brk(3));
  unlistened.add(Token::makeCallback());
  unlistened.eof();
  EXPECT_EQ(bare, "a   ");
}

TEST(PrettyPrinterTest, ListenerClears) {
  struct Case {
    const char *name;
    std::vector<Token> tokens;
    uint32_t margin;
    unsigned expectedClears;
  } cases[] = {
      {"empty stream", {}, 10, 1},
      {"strings only", {str("a"), str("b")}, 10, 1},
      {"one group", {group(0, kConsistent), str("a"), end()}, 10, 2},
      {"top-level break", {str("a"), brk(), str("b")}, 10, 2},
      // The second group arrives while the first is still pending.
      {"two groups, one period",
       {group(0, kConsistent), str("a"), end(), group(0, kConsistent), str("b"),
        end()},
       10,
       2},
      // The first group is printed as soon as it overflows, so the second
      // one starts a new buffering period.
      {"two groups, two periods",
       {group(0, kConsistent), str("aaa"), end(), group(0, kConsistent),
        str("b"), end()},
       2,
       3},
      {"unclosed group", {group(0, kConsistent), str("a"), brk()}, 10, 1},
  };
  for (const Case &c : cases) {
    std::string out;
    llvm::raw_string_ostream os(out);
    RecordingListener listener(os);
    PrettyPrinter printer(os, c.margin, 0, 0, PrettyPrinter::kUnboundedIndent,
                          Mode::Inconsistent, &listener);
    for (Token token : c.tokens)
      printer.add(token);
    printer.eof();
    EXPECT_EQ(listener.numClears, c.expectedClears) << c.name;

    // Withheld notifications, and an explicit clear with nothing pending.
    RecordingListener quiet(os);
    PrettyPrinter withheld(os, c.margin, 0, 0, PrettyPrinter::kUnboundedIndent,
                           Mode::Inconsistent, &quiet);
    withheld.setSuppressListenerClear(true);
    for (Token token : c.tokens)
      withheld.add(token);
    withheld.eof();
    EXPECT_EQ(quiet.numClears, 0u) << c.name;
    withheld.setSuppressListenerClear(false);
    withheld.clear();
    EXPECT_EQ(quiet.numClears, 1u) << c.name;
  }
}

TEST(PrettyPrinterTest, UnclosedGroupAtEof) {
  std::string out;
  llvm::raw_string_ostream os(out);
  RecordingListener listener(os);
  PrettyPrinter printer(os, 10, 0, 0, PrettyPrinter::kUnboundedIndent,
                        Mode::Inconsistent, &listener);
  printer.add(str("x"));
  printer.add(group(2, kConsistent));
  printer.add(str("a"));
  printer.add(brk());
  printer.add(str("b"));
  printer.eof();
  // The open group and what follows it stay buffered, with no reset.
  EXPECT_EQ(out, "x");
  EXPECT_EQ(listener.numClears, 1u);
  EXPECT_EQ(printer.getNumBufferedTokens(), 4u);
  // Later tokens continue the same buffer.
  printer.add(end());
  printer.eof();
  EXPECT_EQ(out, "xa b");
  EXPECT_EQ(listener.numClears, 2u);
  EXPECT_EQ(printer.getNumBufferedTokens(), 0u);

  // Text past the line is forced out even while the group stays open.
  std::string forced;
  llvm::raw_string_ostream forcedOS(forced);
  PrettyPrinter narrow(forcedOS, 3);
  for (Token token : {group(2, kConsistent), str("aa"), brk(), str("bb")})
    narrow.add(token);
  narrow.eof();
  EXPECT_EQ(forced, "aa\n  bb");
}

TEST(PrettyPrinterTest, StrayTokensAreHarmless) {
  Token unknown = Token::makeEnd();
  unknown.kind = static_cast<Token::Kind>(9);
  EXPECT_EQ(layout({end(), str("a"), unknown, end(), group(0, kConsistent),
                    str("b"), end(), end(), brk(), str("c")},
                   10),
            "ab c");
}

/// Checks that every complete line equals `expectedLine`, without keeping the
/// output.
class LineCheckingStream : public llvm::raw_ostream {
public:
  explicit LineCheckingStream(std::string expectedLine)
      : expectedLine(std::move(expectedLine)) {
    SetBufferSize(1 << 16);
  }
  ~LineCheckingStream() override { flush(); }

  std::string currentLine;
  uint64_t numLines = 0;
  uint64_t numBadLines = 0;

private:
  void write_impl(const char *data, size_t size) override {
    for (llvm::StringRef rest(data, size); !rest.empty();) {
      auto [line, tail] = rest.split('\n');
      currentLine.append(line.begin(), line.end());
      if (line.size() == rest.size())
        break;
      ++numLines;
      numBadLines += currentLine != expectedLine;
      currentLine.clear();
      rest = tail;
    }
    position += size;
  }
  uint64_t current_pos() const override { return position; }

  std::string expectedLine;
  uint64_t position = 0;
};

// One buffering period of more than 2^28 columns: the totals are rebased
// while tokens are pending, and every line still breaks at the same place.
TEST(PrettyPrinterTest, RebaseKeepsLayout) {
  // Words of 1023 bytes, each a small group, filled four to a line.
  const uint32_t margin = 4096;
  const uint64_t numWords = (uint64_t(1) << 28) / 1024 + 1000;
  std::string head(511, 'h'), tail(512, 't');
  std::string word = head + tail;
  std::string line = word;
  for (int i = 1; i < 4; ++i)
    line += " " + word;

  LineCheckingStream os(line);
  RecordingListener listener(os);
  PrettyPrinter printer(os, margin, 0, 0, PrettyPrinter::kUnboundedIndent,
                        Mode::Inconsistent, &listener);
  printer.add(group(0, kInconsistent));
  for (uint64_t i = 0; i < numWords; ++i) {
    if (i != 0)
      printer.add(brk());
    printer.add(group(0, kConsistent));
    printer.add(str(head));
    printer.add(brk(0));
    printer.add(str(tail));
    printer.add(end());
  }
  printer.add(end());
  printer.eof();
  os.flush();

  EXPECT_EQ(listener.numClears, 2u);
  EXPECT_EQ(os.numLines, numWords / 4 - (numWords % 4 == 0));
  EXPECT_EQ(os.numBadLines, 0u);
  EXPECT_EQ(os.currentLine.size(), (numWords - os.numLines * 4) * 1024 - 1);
  EXPECT_EQ(os.tell(), numWords * 1024 - 1);
}

/// Counts the bytes written and keeps only the last few.
class TailStream : public llvm::raw_ostream {
public:
  TailStream() { SetUnbuffered(); }
  std::string tail;

private:
  void write_impl(const char *data, size_t size) override {
    tail.append(data, size);
    if (tail.size() > 16)
      tail.erase(0, tail.size() - 16);
    position += size;
  }
  uint64_t current_pos() const override { return position; }
  uint64_t position = 0;
};

// A line longer than 2^31 columns leaves the line full rather than wrapping
// the count of columns left around to a large free space.
TEST(PrettyPrinterTest, LineBeyondInt32Columns) {
  std::string chunk(1 << 20, 'x');
  TailStream os;
  PrettyPrinter printer(os, 80, 0, 0, /*maxIndent=*/8);
  for (int i = 0; i <= 2048; ++i)
    printer.add(str(chunk));
  printer.add(group(4, kConsistent, IndentBase::Column));
  printer.add(str("y"));
  printer.add(brk());
  printer.add(str("z"));
  printer.add(end());
  printer.eof();
  EXPECT_EQ(os.tell(), 2049ull * chunk.size() + 11);
  EXPECT_EQ(os.tail, "xxxxxy\n        z");
}

/// Discards what it is given but counts the bytes, keeps the length of every
/// line and the first and last few bytes: enough to check layouts of
/// gigabytes of blanks cheaply.
class LineLengthStream : public llvm::raw_ostream {
public:
  LineLengthStream() { SetBufferSize(1 << 20); }
  ~LineLengthStream() override { flush(); }

  /// The lengths of the lines, the last one unterminated.
  std::vector<uint64_t> lineLengths{0};
  std::string head, tail;

private:
  void write_impl(const char *data, size_t size) override {
    llvm::StringRef rest(data, size);
    if (head.size() < 16)
      head += rest.take_front(16 - head.size());
    tail += rest.take_back(16);
    if (tail.size() > 16)
      tail.erase(0, tail.size() - 16);
    for (size_t newline; (newline = rest.find('\n')) != llvm::StringRef::npos;
         rest = rest.drop_front(newline + 1)) {
      lineLengths.back() += newline;
      lineLengths.push_back(0);
    }
    lineLengths.back() += rest.size();
    position += size;
  }
  uint64_t current_pos() const override { return position; }
  uint64_t position = 0;
};

// More than 2^31 (and 2^32) columns pending or owed, built from wide breaks:
// the sizes, totals and owed blanks do not wrap, so nothing is lost.
TEST(PrettyPrinterTest, PendingTextBeyondInt32Columns) {
  constexpr uint32_t kWide = 1u << 30;
  struct Case {
    const char *name;
    std::vector<Token> tokens;
    std::vector<uint64_t> lineLengths;
    const char *head, *tail;
  } cases[] = {
      // A break decided by 2^31 + 1 columns after it.
      {"break before a wide group",
       {brk(kWide), group(2, kInconsistent), fixedSpace(kWide), end(),
        str("x")},
       {0, kWide + 1},
       "\n    ",
       "   x"},
      // The same behind an open group, forced and broken at the margin.
      {"wide group forced",
       {group(2, kConsistent), str("a"), brk(kWide), group(0, kInconsistent),
        fixedSpace(kWide), fixedSpace(kWide), end(), str("b"), brk(), str("c"),
        end()},
       {1, 3 + 2ull * kWide, 3},
       "a\n   ",
       " b\n  c"},
      // 2^32 + 1 blanks owed at once.
      {"owed blanks beyond 32 bits",
       {group(0, kNever), str("a"), fixedSpace(kWide), fixedSpace(kWide),
        fixedSpace(kWide), fixedSpace(kWide), fixedSpace(1), str("b"), end()},
       {(uint64_t(1) << 32) + 3},
       "a   ",
       "   b"},
  };
  for (const Case &c : cases) {
    LineLengthStream os;
    PrettyPrinter printer(os, 80, 0, 0, PrettyPrinter::kUnboundedIndent,
                          Mode::Inconsistent);
    for (Token token : c.tokens)
      printer.add(token);
    printer.eof();
    os.flush();
    uint64_t expectedBytes = c.lineLengths.size() - 1;
    for (uint64_t length : c.lineLengths)
      expectedBytes += length;
    EXPECT_EQ(os.tell(), expectedBytes) << c.name;
    EXPECT_EQ(os.lineLengths, c.lineLengths) << c.name;
    EXPECT_EQ(llvm::StringRef(os.head).take_front(std::strlen(c.head)), c.head)
        << c.name;
    EXPECT_TRUE(llvm::StringRef(os.tail).ends_with(c.tail)) << c.name;
  }
}

// Output that starts 2^31 columns or more into its line leaves no room on the
// first line: its groups are broken and indented by at most maxIndent; the
// lines after it are laid out as usual.
TEST(PrettyPrinterTest, StartColumnBeyondInt32) {
  std::vector<Token> tokens = {str("f("),
                               group(0, kInconsistent, IndentBase::Column),
                               str("a,"),
                               brk(),
                               str("b"),
                               end(),
                               str(")"),
                               brk(),
                               group(2, kConsistent),
                               str("c"),
                               brk(),
                               str("d"),
                               end()};
  for (uint32_t startColumn : {1u << 31, ~0u}) {
    std::string out;
    llvm::raw_string_ostream os(out);
    PrettyPrinter printer(os, 80, 0, startColumn, /*maxIndent=*/6,
                          Mode::Inconsistent);
    for (Token token : tokens)
      printer.add(token);
    printer.eof();
    EXPECT_EQ(out, "f(a,\n      b) c d") << startColumn;
  }
}

TEST(PrettyPrinterTest, EmitNBSP) {
  struct Case {
    unsigned count;
    std::vector<uint32_t> lengths;
  } cases[] = {
      {0, {}},         {1, {1}},          {128, {128}},
      {129, {128, 1}}, {256, {128, 128}}, {300, {128, 128, 44}},
  };
  for (const Case &c : cases) {
    std::vector<Token> tokens;
    detail::emitNBSP(c.count, [&](Token token) { tokens.push_back(token); });
    std::vector<uint32_t> lengths;
    for (const Token &token : tokens) {
      ASSERT_EQ(token.kind, Token::Kind::String);
      lengths.push_back(token.string.length);
      EXPECT_EQ(token.string.text, tokens.front().string.text);
      EXPECT_EQ(llvm::StringRef(token.string.text, token.string.length)
                    .find_first_not_of(' '),
                llvm::StringRef::npos);
    }
    EXPECT_EQ(lengths, c.lengths) << c.count;
  }

  // The blanks are text: printed at the end of a line and never broken.
  std::string out;
  llvm::raw_string_ostream os(out);
  PrettyPrinter printer(os, 4);
  printer.add(group(0, kConsistent));
  printer.add(str("a"));
  detail::emitNBSP(130, [&](Token token) { printer.add(token); });
  printer.add(brk());
  printer.add(str("b"));
  printer.add(end());
  printer.eof();
  EXPECT_EQ(out, "a" + std::string(130, ' ') + "\nb");
}

// A moved-from queue would be left without storage but with elements.
static_assert(!std::is_move_constructible_v<detail::RingQueue<uint32_t>> &&
                  !std::is_move_assignable_v<detail::RingQueue<uint32_t>>,
              "a queue is neither copied nor moved");

// The queue keeps its order when it grows while its contents wrap around the
// end of its array.
TEST(RingQueueTest, GrowsWhileWrapped) {
  detail::RingQueue<uint32_t> queue;
  std::vector<uint32_t> model;
  uint32_t next = 0;
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 11; ++i) {
      queue.push_back(next);
      model.push_back(next++);
    }
    for (int i = 0; i < 7; ++i) {
      ASSERT_EQ(queue.front(), model.front());
      queue.pop_front();
      model.erase(model.begin());
    }
    queue.push_back(next);
    queue.pop_back();
    ASSERT_EQ(queue.size(), model.size());
    for (size_t i = 0; i < model.size(); ++i)
      ASSERT_EQ(queue[i], model[i]) << round << " " << i;
    EXPECT_EQ(queue.back(), model.back());
  }
  queue.clear();
  EXPECT_TRUE(queue.empty());
}

TEST(TokenStringSaverTest, SavedStringsOutliveTheirSource) {
  TokenStringSaver saver;
  saver.clear();
  saver.clear();

  std::string out;
  llvm::raw_string_ostream os(out);
  PrettyPrinter printer(os, 9, 0, 0, PrettyPrinter::kUnboundedIndent,
                        Mode::Inconsistent, &saver);
  printer.add(group(2, kInconsistent));
  for (int i = 0; i < 6; ++i) {
    std::string scratch = "w" + std::to_string(i);
    printer.add(Token::makeString(saver.save(scratch + ",")));
    scratch.assign(scratch.size() + 1, '?');
    printer.add(brk());
  }
  printer.add(Token::makeString(saver.save(llvm::Twine("end") + "!")));
  printer.add(end());
  printer.eof();
  EXPECT_EQ(out, "w0, w1,\n  w2, w3,\n  w4, w5,\n  end!");
  EXPECT_TRUE(saver.save("").empty());
  saver.clear();
}

// Texts copied from a scratch buffer that is overwritten at once lay out as
// the same texts in stable memory do, while the store holds only what the
// printer's buffer refers to: a few blocks, however long the one group around
// everything stays open, for texts shorter and longer than a block.
TEST(TokenTextStoreTest, HoldsTextsOnlyUntilPrinted) {
  struct Case {
    size_t wordLength, numWords;
    uint32_t margin;
  };
  const Case cases[] = {
      {7, 200000, 40}, {100000, 40, 80}, {1000, 2000, 100000}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.wordLength);
    std::vector<std::string> words;
    for (size_t i = 0; i < c.numWords; ++i)
      words.push_back(std::string(c.wordLength - 1, 'a' + i % 26) + ",");
    std::vector<Token> tokens = {group(2, kInconsistent)};
    for (const std::string &word : words) {
      tokens.push_back(str(word));
      tokens.push_back(brk());
    }
    tokens.push_back(end());

    std::string out;
    llvm::raw_string_ostream os(out);
    PrettyPrinter printer(os, c.margin);
    TokenTextStore store(printer);
    size_t mostHeld = 0;
    std::string scratch;
    for (Token token : tokens) {
      if (token.kind != Token::Kind::String) {
        store.add(token);
        continue;
      }
      scratch.assign(token.string.text, token.string.length);
      store.addString(scratch);
      scratch.assign(scratch.size(), '?');
      mostHeld = std::max(mostHeld, store.getNumBytesHeld());
    }
    printer.eof();
    EXPECT_EQ(out, layout(tokens, c.margin));
    // The buffer holds at most a line's worth of text; the store that, the
    // block being filled and a spare one.
    size_t bound = std::max<size_t>(c.margin, c.wordLength) +
                   2 * std::max(TokenTextStore::kBlockSize, c.wordLength) +
                   TokenTextStore::kBlockSize;
    EXPECT_LE(mostHeld, bound);
  }
}

} // namespace
