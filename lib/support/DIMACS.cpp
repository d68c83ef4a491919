//===- DIMACS.cpp - Reader of DIMACS CNF text -----------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/DIMACS.h"
#include "korvi/support/TextParseError.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <climits>
#include <cstdint>
#include <string>

using namespace korvi;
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
  DIMACSParser(StringRef text, const DIMACSCallbacks &callbacks,
               int maxVariable)
      : text(text), rest(text), callbacks(callbacks), maxVariable(maxVariable) {
  }

  llvm::Expected<DIMACSHeader> parse();

private:
  llvm::Error error(Position position, const llvm::Twine &message) const {
    return makeTextParseError(text, position.at, message);
  }
  Position positionOf(StringRef token) const {
    return {lineNumber, token.data()};
  }

  llvm::Error parseHeader(llvm::ArrayRef<StringRef> tokens);
  /// Reads the literal `token` into `literal`.
  llvm::Error parseLiteral(StringRef token, int &literal);
  /// Reads one literal of a clause, handing the clause on at its terminator.
  llvm::Error parseClauseLiteral(StringRef token);
  /// Reads the assumption line whose literals are `content`.
  llvm::Error parseAssumptions(StringRef lineStart, StringRef content);

  StringRef text;
  StringRef rest;
  const DIMACSCallbacks &callbacks;
  /// The largest variable a literal may have: the header's count for
  /// "p cnf", the caller's limit for "p inccnf".
  int maxVariable;
  /// The current line and its number.
  StringRef line;
  unsigned lineNumber = 0;

  DIMACSHeader header;
  bool haveHeader = false;
  Position headerPosition;
  /// The number of clauses closed so far.
  unsigned numClausesRead = 0;
  /// The literals of the clause or assumption line being read.
  llvm::SmallVector<int, 16> literals;
  /// Where the last literal of an unterminated clause is.
  Position lastLiteralPosition;
};
} // namespace

llvm::Error DIMACSParser::parseHeader(llvm::ArrayRef<StringRef> tokens) {
  Position position = positionOf(tokens.front());
  if (haveHeader)
    return error(position, "a second 'p' header; the first is on line " +
                               llvm::Twine(headerPosition.line));
  haveHeader = true;
  headerPosition = position;
  if (tokens.size() == 2 && tokens[1] == "inccnf") {
    header.incremental = true;
    return llvm::Error::success();
  }
  if (tokens.size() != 4 || tokens[1] != "cnf" || !isDecimal(tokens[2]) ||
      !isDecimal(tokens[3]))
    return error(position,
                 "malformed header; expected 'p cnf <variables> <clauses>'");
  unsigned long long numVariables, numClauses;
  if (tokens[2].getAsInteger(10, numVariables) ||
      numVariables > static_cast<unsigned>(maxVariable))
    return error(positionOf(tokens[2]),
                 "the header declares " + quote(tokens[2]) +
                     " variables; at most " + llvm::Twine(maxVariable) +
                     " are supported");
  if (tokens[3].getAsInteger(10, numClauses) || numClauses > UINT_MAX)
    return error(positionOf(tokens[3]), "the header declares " +
                                            quote(tokens[3]) +
                                            " clauses; too many to read");
  header.numVariables = numVariables;
  header.numClauses = numClauses;
  maxVariable = numVariables;
  return llvm::Error::success();
}

llvm::Error DIMACSParser::parseLiteral(StringRef token, int &literal) {
  StringRef digits = token;
  bool negative = digits.consume_front("-");
  // One pass checks the digits and their value; a value beyond the largest
  // variable stops growing there.
  uint64_t variable = 0;
  bool outOfRange = false;
  for (char c : digits) {
    if (!llvm::isDigit(c))
      return error(positionOf(token),
                   "expected a literal, found " + quote(token));
    variable = variable * 10 + (c - '0');
    if (variable > static_cast<uint64_t>(maxVariable)) {
      outOfRange = true;
      variable = 0;
    }
  }
  if (digits.empty())
    return error(positionOf(token),
                 "expected a literal, found " + quote(token));
  if (outOfRange) {
    if (header.incremental)
      return error(positionOf(token),
                   "literal " + quote(token) + " is out of range; at most " +
                       llvm::Twine(maxVariable) + " variables are supported");
    return error(positionOf(token), "literal " + quote(token) +
                                        " is out of range; the header "
                                        "declares " +
                                        llvm::Twine(maxVariable) +
                                        " variables");
  }
  literal = negative ? -static_cast<int>(variable) : static_cast<int>(variable);
  return llvm::Error::success();
}

llvm::Error DIMACSParser::parseClauseLiteral(StringRef token) {
  int literal;
  if (llvm::Error err = parseLiteral(token, literal))
    return err;
  // The first token of a clause (its terminator, for an empty clause) starts
  // a new clause.
  if (literals.empty() && !header.incremental &&
      numClausesRead == header.numClauses)
    return error(positionOf(token), "more clauses than the " +
                                        llvm::Twine(header.numClauses) +
                                        " the header declares");
  if (literal != 0) {
    literals.push_back(literal);
    lastLiteralPosition = positionOf(token);
    return llvm::Error::success();
  }
  if (callbacks.onClause)
    callbacks.onClause(literals);
  literals.clear();
  ++numClausesRead;
  return llvm::Error::success();
}

llvm::Error DIMACSParser::parseAssumptions(StringRef lineStart,
                                           StringRef content) {
  Position position = positionOf(lineStart);
  if (!header.incremental)
    return error(position, "an assumption line, which only 'p inccnf' "
                           "input may have");
  if (!literals.empty())
    return error(position, "an assumption line inside a clause; the clause "
                           "is not terminated by 0");
  if (!callbacks.onAssumptions)
    return error(position, "assumption lines are not accepted here");
  bool terminated = false;
  for (content = dropBlanks(content); !content.empty();
       content = dropBlanks(content)) {
    StringRef word = content.take_until(isBlank);
    if (terminated)
      return error(positionOf(word), "expected the end of the assumption "
                                     "line after its 0, found " +
                                         quote(word));
    int literal;
    if (llvm::Error err = parseLiteral(word, literal))
      return err;
    if (literal == 0)
      terminated = true;
    else
      literals.push_back(literal);
    content = content.drop_front(word.size());
  }
  if (!terminated)
    return error(position, "the assumption line is not terminated by 0");
  callbacks.onAssumptions(literals);
  literals.clear();
  return llvm::Error::success();
}

llvm::Expected<DIMACSHeader> DIMACSParser::parse() {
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
      if (callbacks.onHeader)
        callbacks.onHeader(header);
      continue;
    }
    if (!haveHeader)
      return error(positionOf(first),
                   "expected the 'p cnf' header before the clauses, found " +
                       quote(first));
    if (first == "a") {
      if (llvm::Error err =
              parseAssumptions(first, content.drop_front(first.size())))
        return err;
      continue;
    }
    for (; !content.empty(); content = dropBlanks(content)) {
      StringRef word = content.take_until(isBlank);
      if (llvm::Error err = parseClauseLiteral(word))
        return err;
      content = content.drop_front(word.size());
    }
  }

  if (!haveHeader)
    return error({lineNumber, line.data() ? line.data() : text.data()},
                 "no 'p cnf' header in the input");
  if (!literals.empty())
    return error(lastLiteralPosition, "the last clause is not terminated by 0");
  if (!header.incremental && numClausesRead != header.numClauses)
    return error(headerPosition, "the header declares " +
                                     llvm::Twine(header.numClauses) +
                                     " clauses but the input has " +
                                     llvm::Twine(numClausesRead));
  return header;
}

llvm::Expected<DIMACSHeader> korvi::readDIMACS(StringRef text,
                                               const DIMACSCallbacks &callbacks,
                                               int maxVariable) {
  return DIMACSParser(text, callbacks, maxVariable).parse();
}

llvm::Expected<DIMACSHeader>
korvi::readDIMACS(StringRef text, IncrementalSATSolver &solver,
                  llvm::function_ref<void(llvm::ArrayRef<int>)> onAssumptions) {
  DIMACSCallbacks callbacks;
  auto reserve = [&](const DIMACSHeader &header) {
    solver.reserveVars(header.numVariables);
  };
  auto add = [&](llvm::ArrayRef<int> clause) { solver.addClause(clause); };
  callbacks.onHeader = reserve;
  callbacks.onClause = add;
  callbacks.onAssumptions = onAssumptions;
  return readDIMACS(text, callbacks, solver.getVariableLimit());
}
