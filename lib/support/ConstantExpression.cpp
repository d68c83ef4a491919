//===- ConstantExpression.cpp - Parse SystemVerilog constant expressions --===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// A lexer and a precedence-climbing parser that builds the expression tree,
// with the self-determined width and signedness of every node, for the
// evaluator in ConstantExpressionEvaluator.cpp.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/ConstantExpression.h"
#include "ConstantExpressionTree.h"
#include "korvi/support/TextParseError.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/StringSwitch.h"

#include <memory>

using namespace korvi;
using namespace korvi::detail;
using llvm::SMLoc;
using llvm::StringRef;

namespace {

/// The width of an unsized literal whose digits fit in it.
constexpr unsigned kUnsizedWidth = 32;

/// The operator tokens, longest first so that the first match is the
/// longest.
constexpr StringRef kOperators[] = {
    "===", "!==", "==?", "!=?", "<<<", ">>>", "==", "!=", "<<", ">>",
    "<=",  ">=",  "&&",  "||",  "**",  "~&",  "~|", "~^", "^~", "+",
    "-",   "*",   "/",   "%",   "&",   "|",   "^",  "~",  "!",  "<",
    ">",   "?",   ":",   "(",   ")",   "{",   "}",  ","};

struct BinaryOperator {
  Op op;
  unsigned precedence;
};

/// The binary operator that `token` spells, with its precedence (higher
/// binds tighter; all are left-associative).
std::optional<BinaryOperator> getBinaryOperator(StringRef token) {
  return llvm::StringSwitch<std::optional<BinaryOperator>>(token)
      .Case("**", BinaryOperator{Op::Pow, 12})
      .Case("*", BinaryOperator{Op::Mul, 11})
      .Case("/", BinaryOperator{Op::Div, 11})
      .Case("%", BinaryOperator{Op::Rem, 11})
      .Case("+", BinaryOperator{Op::Add, 10})
      .Case("-", BinaryOperator{Op::Sub, 10})
      .Case("<<", BinaryOperator{Op::Shl, 9})
      .Case(">>", BinaryOperator{Op::LShr, 9})
      .Case("<<<", BinaryOperator{Op::AShl, 9})
      .Case(">>>", BinaryOperator{Op::AShr, 9})
      .Case("<", BinaryOperator{Op::Lt, 8})
      .Case("<=", BinaryOperator{Op::Le, 8})
      .Case(">", BinaryOperator{Op::Gt, 8})
      .Case(">=", BinaryOperator{Op::Ge, 8})
      .Case("==", BinaryOperator{Op::Eq, 7})
      .Case("!=", BinaryOperator{Op::Ne, 7})
      .Case("===", BinaryOperator{Op::CaseEq, 7})
      .Case("!==", BinaryOperator{Op::CaseNe, 7})
      .Case("==?", BinaryOperator{Op::WildcardEq, 7})
      .Case("!=?", BinaryOperator{Op::WildcardNe, 7})
      .Case("&", BinaryOperator{Op::And, 6})
      .Case("^", BinaryOperator{Op::Xor, 5})
      .Case("^~", BinaryOperator{Op::Xnor, 5})
      .Case("~^", BinaryOperator{Op::Xnor, 5})
      .Case("|", BinaryOperator{Op::Or, 4})
      .Case("&&", BinaryOperator{Op::LogicalAnd, 3})
      .Case("||", BinaryOperator{Op::LogicalOr, 2})
      .Default(std::nullopt);
}

std::optional<Op> getUnaryOperator(StringRef token) {
  return llvm::StringSwitch<std::optional<Op>>(token)
      .Case("+", Op::Plus)
      .Case("-", Op::Negate)
      .Case("~", Op::Not)
      .Case("!", Op::LogicalNot)
      .Case("&", Op::ReduceAnd)
      .Case("~&", Op::ReduceNand)
      .Case("|", Op::ReduceOr)
      .Case("~|", Op::ReduceNor)
      .Case("^", Op::ReduceXor)
      .Case("~^", Op::ReduceXnor)
      .Case("^~", Op::ReduceXnor)
      .Default(std::nullopt);
}

/// A token: a number (a whole literal), a system function name, an operator
/// or the end of the text.
struct Token {
  enum Kind { Number, SystemName, Operator, End } kind;
  StringRef text;
};

class Parser {
public:
  explicit Parser(StringRef text) : text(text) {}

  /// Parses the whole text into a tree.
  NodePtr parse() {
    if (!lex())
      return nullptr;
    NodePtr root = parseExpression();
    if (!root)
      return nullptr;
    if (current.kind != Token::End)
      return fail(loc(), "expected end of expression");
    if (!checkEmptyReplications(*root, /*inConcat=*/false))
      return nullptr;
    return root;
  }

private:
  SMLoc loc() const { return SMLoc::getFromPointer(current.text.data()); }
  SMLoc locAt(StringRef part) const {
    return SMLoc::getFromPointer(part.data());
  }

  /// Records the first error; parsing stops at it.
  void emitError(SMLoc at, const llvm::Twine &message) {
    if (errorAt)
      return;
    errorAt = at.getPointer();
    errorMessage = message.str();
  }
  std::nullptr_t fail(SMLoc at, const llvm::Twine &message) {
    emitError(at, message);
    return nullptr;
  }

  bool isOperator(StringRef op) const {
    return current.kind == Token::Operator && current.text == op;
  }

  /// Reads the next token into `current`; reports a character that starts
  /// none and returns false.
  bool lex();
  /// Reads past the operator `op`, or reports `message` at the current token
  /// and returns false.
  bool expect(StringRef op, const llvm::Twine &message) {
    if (isOperator(op))
      return lex();
    emitError(loc(), message);
    return false;
  }
  /// Reads a literal token from `pos`, which is at a digit or an apostrophe.
  bool lexNumber();

  NodePtr parseExpression();
  NodePtr parseBinary(unsigned minPrecedence);
  NodePtr parseUnary();
  NodePtr parsePrimary();
  NodePtr parseBraces();
  NodePtr parseSystemCall();
  NodePtr parseLiteral(StringRef token);
  /// Reads the digits of a based literal and returns its value at `width`
  /// bits, or at the width its digits need when `width` is 0.
  std::optional<FVInt> parseBasedDigits(StringRef digits, char base,
                                        uint64_t width);

  NodePtr makeNode(Op op, SMLoc at, uint64_t width, bool isSigned) {
    auto node = std::make_unique<Node>();
    node->op = op;
    node->loc = at;
    node->width = width;
    node->isSigned = isSigned;
    return node;
  }
  /// Adds `rhs` with the operator `binary` at `at` to the chain that `lhs`
  /// is or starts.
  NodePtr extendChain(NodePtr lhs, BinaryOperator binary, SMLoc at,
                      NodePtr rhs);
  /// Sets the depth of `node` from its operands; reports a tree deeper than
  /// `kMaxDepth` and returns null.
  NodePtr checkDepth(NodePtr node);

  /// Counts a level of the parser's recursion for as long as it lives.
  class NestingScope {
  public:
    explicit NestingScope(unsigned &nesting) : nesting(++nesting) {}
    ~NestingScope() { --nesting; }
    bool exceedsLimit() const { return nesting > kMaxDepth; }

  private:
    unsigned &nesting;
  };
  std::nullptr_t failNesting(SMLoc at) {
    return fail(at, "expression is nested more than " + llvm::Twine(kMaxDepth) +
                        " levels deep");
  }

  /// Rejects replications of zero copies outside a concatenation, and
  /// concatenations without bits (IEEE 1800-2017 11.4.12.1).
  bool checkEmptyReplications(const Node &node, bool inConcat);

  StringRef text;
  size_t pos = 0;
  Token current{Token::End, {}};
  unsigned nesting = 0;

public:
  /// Where the first error lies, and what it says; null without an error.
  const char *errorAt = nullptr;
  std::string errorMessage;
};

bool Parser::lex() {
  while (pos < text.size() && llvm::isSpace(text[pos]))
    ++pos;
  if (pos == text.size()) {
    current = {Token::End, text.substr(pos, 0)};
    return true;
  }
  char c = text[pos];
  if (llvm::isDigit(c) || c == '\'')
    return lexNumber();
  if (c == '$') {
    size_t end = pos + 1;
    while (end < text.size() && (llvm::isAlnum(text[end]) || text[end] == '_'))
      ++end;
    current = {Token::SystemName, text.slice(pos, end)};
    pos = end;
    return true;
  }
  for (StringRef op : kOperators) {
    if (text.substr(pos).starts_with(op)) {
      current = {Token::Operator, text.substr(pos, op.size())};
      pos += op.size();
      return true;
    }
  }
  emitError(locAt(text.substr(pos)),
            "unexpected character '" + text.substr(pos, 1) + "'");
  return false;
}

bool Parser::lexNumber() {
  size_t start = pos, end = pos;
  while (end < text.size() && (llvm::isDigit(text[end]) || text[end] == '_'))
    ++end;
  // A size may be followed by white space before the apostrophe, and the
  // base by white space before the digits.
  size_t quote = end;
  while (quote < text.size() && llvm::isSpace(text[quote]) && end != start)
    ++quote;
  if (quote < text.size() && text[quote] == '\'') {
    size_t base = quote + 1;
    if (base < text.size() && (text[base] == 's' || text[base] == 'S'))
      ++base;
    if (base == text.size() || !StringRef("bBoOdDhH").contains(text[base])) {
      emitError(locAt(text.substr(std::min(base, text.size()))),
                "expected a base (b, o, d or h) after the apostrophe");
      return false;
    }
    end = base + 1;
    while (end < text.size() && llvm::isSpace(text[end]))
      ++end;
    while (end < text.size() &&
           (llvm::isAlnum(text[end]) || text[end] == '_' || text[end] == '?'))
      ++end;
  }
  current = {Token::Number, text.slice(start, end)};
  pos = end;
  return true;
}

NodePtr Parser::checkDepth(NodePtr node) {
  for (const NodePtr &operand : node->operands)
    node->depth = std::max(node->depth, operand->depth + 1);
  if (node->depth > kMaxDepth)
    return failNesting(node->loc);
  return node;
}

NodePtr Parser::parseExpression() {
  NodePtr cond = parseBinary(2);
  if (!cond || !isOperator("?"))
    return cond;
  SMLoc at = loc();
  NestingScope scope(nesting);
  if (scope.exceedsLimit())
    return failNesting(at);
  if (!lex())
    return nullptr;
  NodePtr lhs = parseExpression();
  if (!lhs)
    return nullptr;
  if (!expect(":", "expected ':' in conditional expression"))
    return nullptr;
  NodePtr rhs = parseExpression();
  if (!rhs)
    return nullptr;
  NodePtr node = makeNode(Op::Conditional, at, std::max(lhs->width, rhs->width),
                          lhs->isSigned && rhs->isSigned);
  node->operands.push_back(std::move(cond));
  node->operands.push_back(std::move(lhs));
  node->operands.push_back(std::move(rhs));
  return checkDepth(std::move(node));
}

NodePtr Parser::extendChain(NodePtr lhs, BinaryOperator binary, SMLoc at,
                            NodePtr rhs) {
  // Operators of one precedence associate to the left, so a chain of that
  // precedence on the left, parenthesized or not, takes `rhs` as its next
  // operand: `(a - b) - c` and `a - b - c` are the same chain.
  NodePtr chain;
  if (lhs->op == Op::Chain && lhs->precedence == binary.precedence) {
    chain = std::move(lhs);
  } else {
    ChainKind kind = getChainKind(binary.precedence);
    bool isBoolean =
        kind == ChainKind::Comparison || kind == ChainKind::Logical;
    chain = makeNode(Op::Chain, at, isBoolean ? 1 : lhs->width,
                     !isBoolean && lhs->isSigned);
    chain->precedence = binary.precedence;
    chain->depth = lhs->depth + 1;
    chain->operands.push_back(std::move(lhs));
  }
  if (getChainKind(binary.precedence) == ChainKind::Arithmetic) {
    chain->width = std::max(chain->width, rhs->width);
    chain->isSigned = chain->isSigned && rhs->isSigned;
  }
  chain->depth = std::max(chain->depth, rhs->depth + 1);
  if (chain->depth > kMaxDepth)
    return failNesting(chain->loc);
  chain->chainOps.push_back(binary.op);
  chain->operands.push_back(std::move(rhs));
  return chain;
}

NodePtr Parser::parseBinary(unsigned minPrecedence) {
  NodePtr lhs = parseUnary();
  while (lhs) {
    if (current.kind != Token::Operator)
      return lhs;
    std::optional<BinaryOperator> binary = getBinaryOperator(current.text);
    if (!binary || binary->precedence < minPrecedence)
      return lhs;
    SMLoc at = loc();
    if (!lex())
      return nullptr;
    // Operators that bind tighter form the right operand; a loop, not
    // recursion, continues the chain at this precedence.
    NodePtr rhs = parseBinary(binary->precedence + 1);
    if (!rhs)
      return nullptr;
    lhs = extendChain(std::move(lhs), *binary, at, std::move(rhs));
  }
  return lhs;
}

NodePtr Parser::parseUnary() {
  if (current.kind != Token::Operator)
    return parsePrimary();
  std::optional<Op> op = getUnaryOperator(current.text);
  if (!op)
    return parsePrimary();
  SMLoc at = loc();
  NestingScope scope(nesting);
  if (scope.exceedsLimit())
    return failNesting(at);
  if (!lex())
    return nullptr;
  NodePtr operand = parseUnary();
  if (!operand)
    return nullptr;
  bool keepsType = *op == Op::Plus || *op == Op::Negate || *op == Op::Not;
  NodePtr node = makeNode(*op, at, keepsType ? operand->width : 1,
                          keepsType && operand->isSigned);
  node->operands.push_back(std::move(operand));
  return checkDepth(std::move(node));
}

NodePtr Parser::parsePrimary() {
  switch (current.kind) {
  case Token::End:
    return fail(loc(), "expected an expression");
  case Token::Number: {
    StringRef token = current.text;
    if (!lex())
      return nullptr;
    return parseLiteral(token);
  }
  case Token::SystemName:
    return parseSystemCall();
  case Token::Operator:
    break;
  }
  if (isOperator("{"))
    return parseBraces();
  NestingScope scope(nesting);
  if (scope.exceedsLimit())
    return failNesting(loc());
  if (!expect("(", "expected an expression"))
    return nullptr;
  NodePtr inner = parseExpression();
  if (!inner)
    return nullptr;
  if (!expect(")", "expected ')'"))
    return nullptr;
  return inner;
}

NodePtr Parser::parseSystemCall() {
  StringRef name = current.text;
  SMLoc at = loc();
  NestingScope scope(nesting);
  if (scope.exceedsLimit())
    return failNesting(at);
  Op op;
  if (name == "$signed")
    op = Op::Signed;
  else if (name == "$unsigned")
    op = Op::Unsigned;
  else
    return fail(at, "unknown system function '" + name + "'");
  if (!lex())
    return nullptr;
  if (!expect("(", "expected '(' after '" + name + "'"))
    return nullptr;
  NodePtr operand = parseExpression();
  if (!operand)
    return nullptr;
  if (!expect(")", "expected ')'"))
    return nullptr;
  NodePtr node = makeNode(op, at, operand->width, op == Op::Signed);
  node->operands.push_back(std::move(operand));
  return checkDepth(std::move(node));
}

NodePtr Parser::parseBraces() {
  SMLoc at = loc();
  NestingScope scope(nesting);
  if (scope.exceedsLimit())
    return failNesting(at);
  if (!lex())
    return nullptr;
  NodePtr first = parseExpression();
  if (!first)
    return nullptr;

  // A replication: the count, then a concatenation in braces.
  uint64_t count = 1;
  bool isReplication = isOperator("{");
  if (isReplication) {
    // The count is evaluated now and then dropped, so it is checked now.
    if (!checkEmptyReplications(*first, /*inConcat=*/false))
      return nullptr;
    FVInt value = evaluateSelf(*first);
    if (value.hasUnknown())
      return fail(first->loc, "replication count has unknown bits");
    if (first->isSigned && value.getValue().isNegative())
      return fail(first->loc, "replication count is negative");
    if (value.getValue().getActiveBits() > 32)
      return fail(first->loc, "replication count is too large");
    count = value.getValue().getZExtValue();
    NodePtr inner = parseBraces();
    if (!inner)
      return nullptr;
    if (!expect("}", "expected '}' after replicated concatenation"))
      return nullptr;
    if (count * inner->width > kMaxWidth)
      return fail(at, "replication is wider than " + llvm::Twine(kMaxWidth) +
                          " bits");
    NodePtr node = makeNode(Op::Replicate, at, count * inner->width, false);
    node->count = count;
    node->operands.push_back(std::move(inner));
    return checkDepth(std::move(node));
  }

  NodePtr node = makeNode(Op::Concat, at, 0, false);
  node->operands.push_back(std::move(first));
  while (isOperator(",")) {
    if (!lex())
      return nullptr;
    NodePtr operand = parseExpression();
    if (!operand)
      return nullptr;
    node->operands.push_back(std::move(operand));
  }
  if (!expect("}", "expected ',' or '}' in concatenation"))
    return nullptr;
  for (const NodePtr &operand : node->operands) {
    if (operand->isUnsizedLiteral)
      return fail(operand->loc, "unsized literal in concatenation");
    node->width += operand->width;
  }
  if (node->width > kMaxWidth)
    return fail(at, "concatenation is wider than " + llvm::Twine(kMaxWidth) +
                        " bits");
  return checkDepth(std::move(node));
}

bool Parser::checkEmptyReplications(const Node &node, bool inConcat) {
  // Other operators of empty operands are empty too; the fault is reported
  // where the empty operand is.
  if (node.width == 0 && node.op == Op::Concat) {
    emitError(node.loc, "concatenation has no bits");
    return false;
  }
  if (node.width == 0 && node.op == Op::Replicate && !inConcat) {
    emitError(node.loc, "replication of zero copies outside a concatenation");
    return false;
  }
  for (const NodePtr &operand : node.operands)
    if (!checkEmptyReplications(*operand, node.op == Op::Concat))
      return false;
  return true;
}

/// The value of the digits of a based literal in `radix`, which have been
/// checked; "?" reads as "z".
FVInt readDigits(StringRef digits, unsigned radix) {
  llvm::SmallString<64> clean;
  for (char c : digits)
    if (c != '_')
      clean.push_back(c == '?' ? 'z' : c);
  return *FVInt::tryFromString(clean, radix);
}

std::optional<FVInt> Parser::parseBasedDigits(StringRef digits, char base,
                                              uint64_t width) {
  digits = digits.ltrim();
  if (digits.empty() || digits.front() == '_') {
    emitError(locAt(digits), "expected digits after the base");
    return std::nullopt;
  }
  char first = llvm::toLower(digits.front());
  bool unknownFirst = first == 'x' || first == 'z' || first == '?';
  FVInt value;
  if (base == 'd') {
    bool allDecimal = llvm::all_of(
        digits, [](char c) { return llvm::isDigit(c) || c == '_'; });
    bool oneUnknown = unknownFirst && digits.drop_front().find_first_not_of(
                                          '_') == StringRef::npos;
    if (!allDecimal && !oneUnknown) {
      size_t bad = digits.find_if_not(
          [](char c) { return llvm::isDigit(c) || c == '_'; });
      emitError(locAt(digits.substr(bad)), "invalid digit '" +
                                               digits.substr(bad, 1) +
                                               "' in decimal literal");
      return std::nullopt;
    }
    if (oneUnknown) {
      value = FVInt::getAllX(1);
      if (first != 'x')
        value.setBit(0, FVInt::Bit::Z);
    } else {
      value = readDigits(digits, 10);
      value = value.trunc(std::max(value.getValue().getActiveBits(), 1u));
    }
  } else {
    unsigned radix = base == 'b' ? 2 : base == 'o' ? 8 : 16;
    for (size_t i = 0; i < digits.size(); ++i) {
      char c = llvm::toLower(digits[i]);
      bool valid = c == '_' || c == 'x' || c == 'z' || c == '?' ||
                   (llvm::isHexDigit(c) && llvm::hexDigitValue(c) < radix);
      if (!valid) {
        emitError(locAt(digits.substr(i)), "invalid digit '" +
                                               digits.substr(i, 1) + "' in " +
                                               (radix == 2   ? "binary"
                                                : radix == 8 ? "octal"
                                                             : "hexadecimal") +
                                               " literal");
        return std::nullopt;
      }
    }
    value = readDigits(digits, radix);
  }

  if (width == 0) {
    unsigned needed = std::max(value.getValue().getActiveBits(),
                               value.getUnknown().getActiveBits());
    width = std::max<uint64_t>(kUnsizedWidth, needed);
    if (width > kMaxWidth) {
      emitError(locAt(digits),
                "literal is wider than " + llvm::Twine(kMaxWidth) + " bits");
      return std::nullopt;
    }
  }
  if (value.getBitWidth() >= width)
    return value.trunc(width);
  // A leftmost X or Z digit extends as itself, any other as 0.
  if (!unknownFirst)
    return value.zext(width);
  return value.sext(width);
}

NodePtr Parser::parseLiteral(StringRef token) {
  SMLoc at = locAt(token);
  size_t quote = token.find('\'');
  StringRef size =
      quote == StringRef::npos ? StringRef() : token.substr(0, quote).rtrim();
  uint64_t width = 0;
  if (!size.empty()) {
    llvm::SmallString<16> digits;
    for (char c : size)
      if (c != '_')
        digits.push_back(c);
    if (llvm::StringRef(digits).getAsInteger(10, width) || width > kMaxWidth)
      return fail(at, "literal size is larger than " + llvm::Twine(kMaxWidth));
  }

  NodePtr node;
  if (quote == StringRef::npos) {
    // A plain decimal number: unsized and signed.
    FVInt value = readDigits(token, 10);
    unsigned needed = value.getValue().getActiveBits();
    if (needed > kMaxWidth)
      return fail(at,
                  "literal is wider than " + llvm::Twine(kMaxWidth) + " bits");
    // Wider than 32 bits, it gets a bit more than its digits need, so that
    // it stays positive.
    unsigned width = needed > kUnsizedWidth ? needed + 1 : kUnsizedWidth;
    value =
        value.getBitWidth() >= width ? value.trunc(width) : value.zext(width);
    node = makeNode(Op::Literal, at, value.getBitWidth(), true);
    node->value = std::move(value);
    node->isUnsizedLiteral = true;
    return node;
  }

  if (!size.empty() && width == 0)
    return fail(at, "literal size must be positive");
  StringRef rest = token.substr(quote + 1);
  bool isSigned = rest.front() == 's' || rest.front() == 'S';
  if (isSigned)
    rest = rest.drop_front();
  char base = llvm::toLower(rest.front());
  std::optional<FVInt> value = parseBasedDigits(rest.drop_front(), base, width);
  if (!value)
    return nullptr;
  node = makeNode(Op::Literal, at, value->getBitWidth(), isSigned);
  node->value = std::move(*value);
  node->isUnsizedLiteral = size.empty();
  node->extendsByTopBit = size.empty() && !isSigned &&
                          node->value.getBit(node->width - 1) >= FVInt::Bit::X;
  return node;
}

} // namespace

llvm::Expected<ConstantValue>
korvi::evaluateConstantExpression(StringRef text) {
  Parser parser(text);
  NodePtr root = parser.parse();
  if (!root)
    return makeTextParseError(text, parser.errorAt, parser.errorMessage);
  return ConstantValue{evaluateSelf(*root), root->isSigned};
}
