//===- AttributeTextGuard.cpp - Limits on attribute text ------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "AttributeTextGuard.h"

#include "korvi/support/AttributeParsing.h"
#include "korvi/support/TextParseError.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"

#include <optional>
#include <string>

using namespace korvi;

namespace {
/// A part of an attribute text that MLIR's parser cannot take without
/// running out of stack: where it starts and what it is.
struct ExcessiveInput {
  size_t offset;
  std::string problem;
};

bool isIdentifierChar(char c) {
  return llvm::isAlnum(c) || c == '_' || c == '$' || c == '.';
}

/// Splits attribute text into the tokens that matter for nesting, keeping
/// count of the open brackets and of the terms of the affine map or set
/// being read.
class NestingScanner {
public:
  explicit NestingScanner(llvm::StringRef text)
      : text(text), p(text.begin()), end(text.end()) {}

  std::optional<ExcessiveInput> scan();

private:
  /// Skips the string literal that starts at `p` (a quote). Returns false if
  /// MLIR's lexer rejects it.
  bool skipString();
  /// Returns where the next token after `from` starts: past the blanks,
  /// newlines, nuls and `//` comments that MLIR's lexer skips between any two
  /// tokens.
  const char *skipTrivia(const char *from) const;
  /// Opens the bracket at `p`; returns false if it is one too many.
  bool open(char bracket);
  /// Closes the innermost bracket if `closer` matches it; returns whether it
  /// did.
  bool close(char closer);
  /// Skips the body of a dialect attribute or type, from its `<` at `p` to
  /// the matching `>`, as MLIR's parser scans it: brackets nest, strings are
  /// lexed, `->` is one token, and there are no comments. Returns false if
  /// the scan must end (too deep, or a string the lexer rejects).
  bool skipDialectBody();

  /// Whether the character after the one at `p` is `next`.
  bool isFollowedBy(char next) const { return end - p >= 2 && p[1] == next; }
  /// Whether the next token after the one that ends before `from` starts
  /// with `next`; the tokens may stand apart.
  bool isNextToken(const char *from, char next) const {
    const char *at = skipTrivia(from);
    return at != end && *at == next;
  }

  std::optional<ExcessiveInput> excessive(const char *at,
                                          const std::string &problem) {
    return ExcessiveInput{static_cast<size_t>(at - text.begin()), problem};
  }

  llvm::StringRef text;
  const char *p, *end;
  llvm::SmallVector<char, 64> brackets;
  /// Where the bracket that would be one too many is.
  const char *tooDeep = nullptr;
  /// The nesting level of the `<` that opened the affine map or set being
  /// read (0 outside of one), where it starts, and its terms so far.
  size_t affineLevel = 0;
  const char *affineStart = nullptr;
  unsigned affineTerms = 0;
};
} // namespace

bool NestingScanner::skipString() {
  for (++p; p != end;) {
    switch (*p++) {
    case '"':
      return true;
    case '\n':
    case '\v':
    case '\f':
      return false;
    case '\\':
      if (p != end && (*p == '"' || *p == '\\' || *p == 'n' || *p == 't'))
        ++p;
      else if (end - p >= 2 && llvm::isHexDigit(p[0]) && llvm::isHexDigit(p[1]))
        p += 2;
      else
        return false;
      break;
    default:
      // Other characters, a nul among them, belong to the string.
      break;
    }
  }
  return false;
}

const char *NestingScanner::skipTrivia(const char *from) const {
  while (from != end) {
    switch (*from) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '\0':
      ++from;
      continue;
    case '/':
      if (end - from < 2 || from[1] != '/')
        return from;
      // A comment runs to the end of its line.
      while (from != end && *from != '\n' && *from != '\r')
        ++from;
      continue;
    default:
      return from;
    }
  }
  return from;
}

bool NestingScanner::open(char bracket) {
  if (brackets.size() == kMaxAttributeNestingDepth) {
    tooDeep = p;
    return false;
  }
  brackets.push_back(bracket);
  return true;
}

bool NestingScanner::close(char closer) {
  static constexpr llvm::StringLiteral kOpeners = "[{(<";
  static constexpr llvm::StringLiteral kClosers = "]})>";
  if (brackets.empty() || brackets.back() != kOpeners[kClosers.find(closer)])
    return false;
  if (brackets.size() == affineLevel)
    affineLevel = 0;
  brackets.pop_back();
  return true;
}

bool NestingScanner::skipDialectBody() {
  size_t bodyLevel = brackets.size();
  while (p != end) {
    char c = *p;
    switch (c) {
    case '<':
    case '[':
    case '(':
    case '{':
      if (!open(c))
        return false;
      ++p;
      break;
    case '>':
    case ']':
    case ')':
    case '}':
      // An unbalanced closer ends the parse.
      if (!close(c))
        return false;
      ++p;
      if (brackets.size() == bodyLevel)
        return true;
      break;
    case '\0':
      return false;
    case '-':
      p += isFollowedBy('>') ? 2 : 1;
      break;
    case '"':
      if (!skipString())
        return false;
      break;
    default:
      ++p;
      break;
    }
  }
  return false;
}

std::optional<ExcessiveInput> NestingScanner::scan() {
  auto tooManyTerms = [&] {
    return excessive(affineStart, "affine map or set with more than " +
                                      std::to_string(kMaxAffineTerms) +
                                      " operands and operators");
  };
  auto nestedTooDeep = [&] {
    return excessive(tooDeep, "attribute nested deeper than " +
                                  std::to_string(kMaxAttributeNestingDepth) +
                                  " levels");
  };
  // Counts an operand or operator; false if there are too many.
  auto countTerm = [&] {
    return affineLevel == 0 || ++affineTerms <= kMaxAffineTerms;
  };

  while ((p = skipTrivia(p)) != end) {
    char c = *p;
    switch (c) {
    case '"':
      if (!skipString())
        return std::nullopt;
      continue;
    case '/':
      // Not a comment, which `skipTrivia` would have skipped.
      return std::nullopt;
    case '-':
      // `->` is one token; its `>` closes nothing.
      if (isFollowedBy('>')) {
        p += 2;
        continue;
      }
      ++p;
      if (!countTerm())
        return tooManyTerms();
      continue;
    case '+':
    case '*':
      ++p;
      if (!countTerm())
        return tooManyTerms();
      continue;
    case '[':
    case '{':
    case '(':
    case '<':
      // The `<` of `<=` in an affine constraint opens nothing; MLIR reads
      // `<=` as two tokens, so they may stand apart.
      if (c == '<' && isNextToken(p + 1, '=')) {
        p = skipTrivia(p + 1) + 1;
        continue;
      }
      if (!open(c))
        return nestedTooDeep();
      ++p;
      continue;
    case ']':
    case '}':
    case ')':
    case '>':
      // Nor does the `>` of `>=`.
      if (c == '>' && isNextToken(p + 1, '=')) {
        p = skipTrivia(p + 1) + 1;
        continue;
      }
      close(c);
      ++p;
      continue;
    case '#':
    case '!':
    case '@':
    case '%':
    case '^': {
      ++p;
      if (p != end && *p == '"') {
        if (!skipString())
          return std::nullopt;
        continue;
      }
      // Symbol names take no `-`; the other prefixed names do.
      const char *name = p;
      while (p != end && (isIdentifierChar(*p) || (c != '@' && *p == '-')))
        ++p;
      if (p == name)
        return std::nullopt;
      // A dialect attribute or type in the form `#dialect<...>` has a body
      // that the parser scans rather than parses.
      if ((c == '#' || c == '!') && p != end && *p == '<' &&
          !llvm::StringRef(name, p - name).contains('.')) {
        if (!skipDialectBody())
          return tooDeep ? nestedTooDeep() : std::nullopt;
      }
      continue;
    }
    case '.':
      // Only an ellipsis starts with a dot.
      if (!llvm::StringRef(p, end - p).starts_with("..."))
        return std::nullopt;
      p += 3;
      continue;
    default:
      break;
    }

    if (llvm::isAlpha(c) || c == '_') {
      const char *start = p;
      while (p != end && isIdentifierChar(*p))
        ++p;
      llvm::StringRef word(start, p - start);
      // The keyword and its `<` are two tokens, which may stand apart.
      if (affineLevel == 0 && (word == "affine_map" || word == "affine_set") &&
          isNextToken(p, '<')) {
        affineLevel = brackets.size() + 1;
        affineStart = start;
        affineTerms = 0;
      }
      if (!countTerm())
        return tooManyTerms();
      continue;
    }
    if (llvm::isDigit(c)) {
      // A number: digits, hex digits after `0x`, a fraction and an exponent.
      ++p;
      while (p != end &&
             (llvm::isAlnum(*p) || *p == '.' ||
              ((*p == '-' || *p == '+') && (p[-1] == 'e' || p[-1] == 'E'))))
        ++p;
      if (!countTerm())
        return tooManyTerms();
      continue;
    }
    // Other punctuation MLIR knows, or a character its lexer rejects.
    if (!llvm::StringRef(",:=?|").contains(c))
      return std::nullopt;
    ++p;
  }
  return std::nullopt;
}

llvm::Error korvi::detail::checkAttributeTextLimits(llvm::StringRef text) {
  std::optional<ExcessiveInput> excessive = NestingScanner(text).scan();
  if (!excessive)
    return llvm::Error::success();
  return makeTextParseError(text, text.data() + excessive->offset,
                            excessive->problem);
}
