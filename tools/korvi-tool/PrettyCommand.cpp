//===- PrettyCommand.cpp - The 'pretty' subcommand ------------------------===//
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
// The default margin is 80; no line is indented past the margin. Unbalanced
// or mismatched brackets are reported with their position, and nothing is
// printed.
//
//===----------------------------------------------------------------------===//

#include "Commands.h"

#include "korvi/support/PrettyPrinter.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

#include <limits>
#include <string>

using namespace korvi;
using namespace korvi::pretty;
using llvm::StringRef;

namespace {

/// One item of the token language.
struct Lexeme {
  enum class Kind { Text, Break, FixedSpace, TextBlanks, Mark, Open, Close };
  Kind kind;
  /// The characters the item was read from; for `Open` and `Close`, the
  /// bracket is the last one.
  StringRef source;
};

bool isSpecial(char c) {
  return StringRef("()[]{}@~^#").contains(c) || llvm::isSpace(c);
}

std::string quote(char c) { return std::string("'") + c + "'"; }

char closerOf(char opener) {
  return opener == '(' ? ')' : opener == '[' ? ']' : '}';
}

/// Reads the token language and checks its brackets; reports the first fault
/// at its position.
class Lexer {
public:
  explicit Lexer(const tool::InputFile &input)
      : input(input), text(input.getBuffer()) {}

  bool lex(llvm::SmallVectorImpl<Lexeme> &lexemes) {
    llvm::SmallVector<const char *> openers;
    for (size_t pos = 0; pos < text.size();) {
      const char *start = text.data() + pos;
      char c = text[pos];
      if (llvm::isSpace(c)) {
        size_t next = text.find_if_not(llvm::isSpace, pos);
        if (pos != 0 && next != StringRef::npos)
          lexemes.push_back({Lexeme::Kind::Break, {start, 1}});
        pos = next == StringRef::npos ? text.size() : next;
        continue;
      }
      switch (c) {
      case '~':
        lexemes.push_back({Lexeme::Kind::FixedSpace, {start, 1}});
        ++pos;
        continue;
      case '^': {
        size_t next = text.find_first_not_of('^', pos);
        size_t end = next == StringRef::npos ? text.size() : next;
        lexemes.push_back({Lexeme::Kind::TextBlanks, {start, end - pos}});
        pos = end;
        continue;
      }
      case '#':
        lexemes.push_back({Lexeme::Kind::Mark, {start, 1}});
        ++pos;
        continue;
      case '@':
        if (pos + 1 == text.size() || !StringRef("([{").contains(text[pos + 1]))
          return error(start, "'@' must be followed by '(', '[' or '{'");
        openers.push_back(start + 1);
        lexemes.push_back({Lexeme::Kind::Open, {start, 2}});
        pos += 2;
        continue;
      case '(':
      case '[':
      case '{':
        openers.push_back(start);
        lexemes.push_back({Lexeme::Kind::Open, {start, 1}});
        ++pos;
        continue;
      case ')':
      case ']':
      case '}':
        if (openers.empty())
          return error(start, quote(c) + " closes no group");
        if (char expected = closerOf(*openers.back()); expected != c)
          return error(start, quote(c) + " closes the group opened by " +
                                  quote(*openers.back()) + " at " +
                                  position(openers.back()) + ", which needs " +
                                  quote(expected));
        openers.pop_back();
        lexemes.push_back({Lexeme::Kind::Close, {start, 1}});
        ++pos;
        continue;
      default:
        break;
      }
      size_t end = pos;
      while (end < text.size() && !isSpecial(text[end])) {
        if (text[end] == '\\' && ++end == text.size())
          return error(text.data() + end - 1,
                       "'\\' at the end of the input escapes nothing");
        ++end;
      }
      lexemes.push_back({Lexeme::Kind::Text, text.slice(pos, end)});
      pos = end;
    }
    if (!openers.empty())
      return error(openers.back(), quote(*openers.back()) + " is never closed");
    return true;
  }

private:
  std::string position(const char *at) const {
    StringRef before = text.take_front(at - text.data());
    size_t lineStart = before.rfind('\n') + 1;
    return std::to_string(before.count('\n') + 1) + ":" +
           std::to_string(before.size() - lineStart + 1);
  }

  bool error(const char *at, const llvm::Twine &message) const {
    input.reportError(at, message);
    return false;
  }

  const tool::InputFile &input;
  StringRef text;
};

/// Owns the unescaped texts and records where each mark lands.
class MarkRecorder : public TokenStringSaver {
public:
  explicit MarkRecorder(llvm::raw_ostream &os) : os(os) {}
  void print() override { markOffsets.push_back(os.tell()); }

  llvm::raw_ostream &os;
  llvm::SmallVector<uint64_t> markOffsets;
};

Token openToken(const Lexeme &open) {
  BreakStyle breaks = open.source.back() == '('   ? BreakStyle::Inconsistent
                      : open.source.back() == '[' ? BreakStyle::Consistent
                                                  : BreakStyle::Never;
  if (open.source.front() == '@')
    return Token::makeBegin(0, breaks, IndentBase::Column);
  return Token::makeBegin(2, breaks, IndentBase::Indentation);
}

/// Adds the text of `source`, with its escapes resolved, as string tokens
/// short enough for the printer.
void addText(PrettyPrinter &printer, MarkRecorder &saver, StringRef source) {
  StringRef text = source;
  if (source.contains('\\')) {
    llvm::SmallString<64> unescaped;
    for (size_t i = 0; i < source.size(); ++i)
      unescaped.push_back(source[i] == '\\' ? source[++i] : source[i]);
    text = saver.save(unescaped);
  }
  constexpr size_t kMaxChunk = size_t(1) << 30;
  for (; text.size() > kMaxChunk; text = text.drop_front(kMaxChunk))
    printer.add(Token::makeString(text.take_front(kMaxChunk)));
  printer.add(Token::makeString(text));
}

void layOut(llvm::ArrayRef<Lexeme> lexemes, PrettyPrinter &printer,
            MarkRecorder &recorder) {
  for (const Lexeme &lexeme : lexemes) {
    switch (lexeme.kind) {
    case Lexeme::Kind::Text:
      addText(printer, recorder, lexeme.source);
      break;
    case Lexeme::Kind::Break:
      printer.add(Token::makeBreak());
      break;
    case Lexeme::Kind::FixedSpace:
      printer.add(Token::makeBreak(1, 0, /*neverBreak=*/true));
      break;
    case Lexeme::Kind::TextBlanks:
      detail::emitNBSP(lexeme.source.size(),
                       [&](Token token) { printer.add(token); });
      break;
    case Lexeme::Kind::Mark:
      printer.add(Token::makeCallback());
      break;
    case Lexeme::Kind::Open:
      printer.add(Token::makeString(lexeme.source.take_back()));
      printer.add(openToken(lexeme));
      break;
    case Lexeme::Kind::Close:
      printer.add(Token::makeEnd());
      printer.add(Token::makeString(lexeme.source));
      break;
    }
  }
  printer.eof();
}

/// Writes " line:column" for each of the increasing output offsets.
void printMarks(StringRef out, llvm::ArrayRef<uint64_t> offsets,
                llvm::raw_ostream &os) {
  os << "marks:";
  size_t line = 1, lineStart = 0, scanned = 0;
  for (uint64_t offset : offsets) {
    for (; scanned < offset; ++scanned) {
      if (out[scanned] == '\n') {
        ++line;
        lineStart = scanned + 1;
      }
    }
    os << " " << line << ":" << offset - lineStart + 1;
  }
  os << "\n";
}

} // namespace

int korvi::tool::runPrettyCommand(llvm::ArrayRef<StringRef> args) {
  std::optional<uint64_t> margin;
  std::optional<StringRef> path;
  tool::ArgumentParser parser(
      "pretty",
      "Lays out a token language within a margin: '(' '[' '{' open groups "
      "that break\ninconsistently, consistently and never, '@' before one "
      "aligns its lines after\nthe bracket, blanks are breaks, '~' is a fixed "
      "space, '^' a kept blank, '#' a\nmark, '\\c' the character c as text.");
  parser.addOption("margin", "N", "the margin, 80 by default", margin, 0,
                   std::numeric_limits<int32_t>::max());
  parser.addPositional("FILE", "the token file, '-' for standard input", path);
  if (std::optional<int> exitCode = parser.parse(args))
    return *exitCode;

  std::unique_ptr<tool::InputFile> input = tool::InputFile::open(*path);
  if (!input)
    return tool::kDataErrorExitCode;
  llvm::SmallVector<Lexeme> lexemes;
  if (!Lexer(*input).lex(lexemes))
    return tool::kDataErrorExitCode;

  std::string out;
  llvm::raw_string_ostream os(out);
  MarkRecorder recorder(os);
  unsigned width = margin.value_or(80);
  PrettyPrinter printer(os, width, /*baseIndent=*/0, /*startColumn=*/0,
                        /*maxIndent=*/width,
                        PrettyPrinter::PrintFrame::Mode::Consistent, &recorder);
  layOut(lexemes, printer, recorder);

  llvm::outs() << out;
  if (!out.empty())
    llvm::outs() << "\n";
  if (!recorder.markOffsets.empty())
    printMarks(out, recorder.markOffsets, llvm::outs());
  return 0;
}
