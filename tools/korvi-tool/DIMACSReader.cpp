//===- DIMACSReader.cpp - Reader of DIMACS CNF text -----------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "DIMACSReader.h"
#include "CommandLine.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <climits>

using namespace korvi::tool;
using llvm::StringRef;

namespace {
/// The characters that separate tokens within a line.
constexpr StringRef kBlanks = " \t\r\v\f";

/// At most this many characters of an offending token appear in a message.
constexpr size_t kMaxQuotedLength = 24;

/// Returns `token` quoted for a message: escaped, and shortened if long.
std::string quote(StringRef token) {
  std::string text;
  llvm::raw_string_ostream os(text);
  os << "'";
  llvm::printEscapedString(token.take_front(kMaxQuotedLength), os);
  if (token.size() > kMaxQuotedLength)
    os << "...";
  os << "'";
  return text;
}

/// Returns whether `c` separates tokens; the same characters as `kBlanks`.
/// Testing them one by one is several times faster than `StringRef`'s search
/// for a set of characters, which dominated reading large files.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

/// Returns `text` without its leading blanks.
StringRef dropBlanks(StringRef text) { return text.drop_while(isBlank); }

/// Returns whether `text` is a nonempty run of decimal digits.
bool isDecimal(StringRef text) {
  return !text.empty() && llvm::all_of(text, llvm::isDigit);
}

/// A position in the text, for messages: its line and its character.
struct Position {
  unsigned line = 1;
  const char *at = nullptr;
};

/// Reads one DIMACS text line by line and token by token.
class DIMACSParser {
public:
  explicit DIMACSParser(StringRef text) : text(text), rest(text) {}

  llvm::Expected<DIMACSFormula> parse();

private:
  llvm::Error error(Position position, const llvm::Twine &message) const {
    return korvi::makeTextParseError(text, position.at, message);
  }
  Position positionOf(StringRef token) const {
    return {lineNumber, token.data()};
  }

  llvm::Error parseHeader(llvm::ArrayRef<StringRef> tokens);
  llvm::Error parseLiteral(StringRef token);

  StringRef text;
  StringRef rest;
  /// The current line and its number.
  StringRef line;
  unsigned lineNumber = 0;

  DIMACSFormula formula;
  bool haveHeader = false;
  Position headerPosition;
  /// The number of clauses closed so far.
  unsigned numClausesRead = 0;
  /// Whether a clause has literals but no terminator yet, and where its last
  /// literal is.
  bool clauseOpen = false;
  Position lastLiteralPosition;
};
} // namespace

llvm::Error DIMACSParser::parseHeader(llvm::ArrayRef<StringRef> tokens) {
  Position position = positionOf(tokens.front());
  if (haveHeader)
    return error(position, "a second 'p' header; the first is on line " +
                               llvm::Twine(headerPosition.line));
  if (tokens.size() != 4 || tokens[1] != "cnf" || !isDecimal(tokens[2]) ||
      !isDecimal(tokens[3]))
    return error(position,
                 "malformed header; expected 'p cnf <variables> <clauses>'");
  unsigned long long numVariables, numClauses;
  if (tokens[2].getAsInteger(10, numVariables) ||
      numVariables > kMaxDIMACSVariables)
    return error(positionOf(tokens[2]),
                 "the header declares " + quote(tokens[2]) +
                     " variables; at most " + llvm::Twine(kMaxDIMACSVariables) +
                     " are supported");
  if (tokens[3].getAsInteger(10, numClauses) || numClauses > UINT_MAX)
    return error(positionOf(tokens[3]), "the header declares " +
                                            quote(tokens[3]) +
                                            " clauses; too many to read");
  haveHeader = true;
  headerPosition = position;
  formula.numVariables = numVariables;
  formula.numClauses = numClauses;
  return llvm::Error::success();
}

llvm::Error DIMACSParser::parseLiteral(StringRef token) {
  Position position = positionOf(token);
  StringRef digits = token;
  bool negative = digits.consume_front("-");
  // One pass checks the digits and their value; a value beyond the declared
  // variables stops growing there.
  unsigned variable = 0;
  bool outOfRange = false;
  for (char c : digits) {
    if (!llvm::isDigit(c))
      return error(position, "expected a literal, found " + quote(token));
    variable = variable * 10 + (c - '0');
    if (variable > formula.numVariables) {
      outOfRange = true;
      variable = 0;
    }
  }
  if (digits.empty())
    return error(position, "expected a literal, found " + quote(token));
  if (outOfRange)
    return error(position, "literal " + quote(token) +
                               " is out of range; the header declares " +
                               llvm::Twine(formula.numVariables) +
                               " variables");
  int literal =
      negative ? -static_cast<int>(variable) : static_cast<int>(variable);
  // The first token of a clause (its terminator, for an empty clause) starts
  // a new clause.
  if (!clauseOpen && numClausesRead == formula.numClauses)
    return error(position, "more clauses than the " +
                               llvm::Twine(formula.numClauses) +
                               " the header declares");
  formula.literals.push_back(literal);
  if (literal == 0) {
    clauseOpen = false;
    ++numClausesRead;
  } else {
    clauseOpen = true;
    lastLiteralPosition = position;
  }
  return llvm::Error::success();
}

llvm::Expected<DIMACSFormula> DIMACSParser::parse() {
  llvm::SmallVector<StringRef, 16> words;
  while (!rest.empty()) {
    std::tie(line, rest) = rest.split('\n');
    ++lineNumber;
    StringRef content = dropBlanks(line);
    if (content.empty() || content.front() == 'c')
      continue;
    if (content.front() == '%')
      break;

    StringRef first = content.take_until(isBlank);
    if (first == "p") {
      words.clear();
      llvm::SplitString(content, words, kBlanks);
      if (llvm::Error err = parseHeader(words))
        return err;
      continue;
    }
    if (!haveHeader)
      return error(positionOf(first),
                   "expected the 'p cnf' header before the clauses, found " +
                       quote(first));
    for (; !content.empty(); content = dropBlanks(content)) {
      StringRef word = content.take_until(isBlank);
      if (llvm::Error err = parseLiteral(word))
        return err;
      content = content.drop_front(word.size());
    }
  }

  if (!haveHeader)
    return error({lineNumber, line.data() ? line.data() : text.data()},
                 "no 'p cnf' header in the input");
  if (clauseOpen)
    return error(lastLiteralPosition, "the last clause is not terminated by 0");
  if (numClausesRead != formula.numClauses)
    return error(headerPosition, "the header declares " +
                                     llvm::Twine(formula.numClauses) +
                                     " clauses but the input has " +
                                     llvm::Twine(numClausesRead));
  return std::move(formula);
}

llvm::Expected<DIMACSFormula> korvi::tool::parseDIMACS(StringRef text) {
  return DIMACSParser(text).parse();
}
