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

/// The length of the longest operator token at the start of `rest`, which
/// is not empty, or 0 when none starts there. The tokens are === !== ==? !=?
/// <<< >>> == != << >> <= >= && || ** ~& ~| ~^ ^~ and the single characters
/// + - * / % & | ^ ~ ! < > ? : ( ) { } and ','.
size_t getOperatorLength(StringRef rest) {
  char second = rest.size() > 1 ? rest[1] : '\0';
  char third = rest.size() > 2 ? rest[2] : '\0';
  switch (rest[0]) {
  case '=':
    if (second != '=')
      return 0;
    return third == '=' || third == '?' ? 3 : 2;
  case '!':
    if (second != '=')
      return 1;
    return third == '=' || third == '?' ? 3 : 2;
  case '<':
  case '>':
    if (second == rest[0])
      return third == rest[0] ? 3 : 2;
    return second == '=' ? 2 : 1;
  case '&':
  case '|':
  case '*':
    return second == rest[0] ? 2 : 1;
  case '~':
    return second == '&' || second == '|' || second == '^' ? 2 : 1;
  case '^':
    return second == '~' ? 2 : 1;
  case '+':
  case '-':
  case '/':
  case '%':
  case '?':
  case ':':
  case '(':
  case ')':
  case '{':
  case '}':
  case ',':
    return 1;
  default:
    return 0;
  }
}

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

/// A system function that constant expressions call, with its number of
/// arguments.
struct SystemFunction {
  StringRef name;
  Op op;
  unsigned minArguments;
  unsigned maxArguments;
};

constexpr SystemFunction kSystemFunctions[] = {
    {"$signed", Op::Signed, 1, 1},       {"$unsigned", Op::Unsigned, 1, 1},
    {"$clog2", Op::Clog2, 1, 1},         {"$bits", Op::Bits, 1, 1},
    {"$countones", Op::CountOnes, 1, 1}, {"$countbits", Op::CountBits, 2, ~0u},
    {"$onehot", Op::OneHot, 1, 1},       {"$onehot0", Op::OneHot0, 1, 1},
    {"$isunknown", Op::IsUnknown, 1, 1},
};

/// The width of the `integer` and `int` results of system functions.
constexpr unsigned kIntegerWidth = 32;

/// A token: a number (a whole literal), a fill literal, a system function
/// name, an identifier, an operator or the end of the text.
struct Token {
  enum Kind { Number, Fill, SystemName, Identifier, Operator, End } kind;
  StringRef text;
};

class Parser {
public:
  Parser(StringRef text, ConstantNameResolver resolveName)
      : text(text), resolveName(resolveName) {}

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
  NodePtr parseName();
  NodePtr parseFill();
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
  ConstantNameResolver resolveName;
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
  if (c == '\'' && pos + 1 < text.size() &&
      StringRef("01xXzZ").contains(text[pos + 1])) {
    current = {Token::Fill, text.substr(pos, 2)};
    pos += 2;
    return true;
  }
  if (llvm::isDigit(c) || c == '\'')
    return lexNumber();
  if (llvm::isAlpha(c) || c == '_') {
    size_t end = pos + 1;
    while (end < text.size() &&
           (llvm::isAlnum(text[end]) || text[end] == '_' || text[end] == '$'))
      ++end;
    current = {Token::Identifier, text.slice(pos, end)};
    pos = end;
    return true;
  }
  if (c == '$') {
    size_t end = pos + 1;
    while (end < text.size() && (llvm::isAlnum(text[end]) || text[end] == '_'))
      ++end;
    current = {Token::SystemName, text.slice(pos, end)};
    pos = end;
    return true;
  }
  if (size_t length = getOperatorLength(text.substr(pos))) {
    current = {Token::Operator, text.substr(pos, length)};
    pos += length;
    return true;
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
  case Token::Fill:
    return parseFill();
  case Token::Identifier:
    return parseName();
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

NodePtr Parser::parseFill() {
  NodePtr node = makeNode(Op::Fill, loc(), 1, false);
  node->value = FVInt::fromBit(
      llvm::StringSwitch<FVInt::Bit>(current.text.drop_front().lower())
          .Case("0", FVInt::Bit::Zero)
          .Case("1", FVInt::Bit::One)
          .Case("x", FVInt::Bit::X)
          .Default(FVInt::Bit::Z));
  node->isUnsizedLiteral = true;
  if (!lex())
    return nullptr;
  return node;
}

NodePtr Parser::parseName() {
  StringRef name = current.text;
  SMLoc at = loc();
  std::optional<ConstantValue> value;
  if (resolveName)
    value = resolveName(name);
  if (!value)
    return fail(at, "unknown name '" + name + "'");
  if (value->value.getBitWidth() == 0)
    return fail(at, "'" + name + "' has no bits");
  if (value->value.getBitWidth() > kMaxWidth)
    return fail(at, "'" + name + "' is wider than " + llvm::Twine(kMaxWidth) +
                        " bits");
  if (!lex())
    return nullptr;
  NodePtr node =
      makeNode(Op::Literal, at, value->value.getBitWidth(), value->isSigned);
  node->value = std::move(value->value);
  return node;
}

NodePtr Parser::parseSystemCall() {
  StringRef name = current.text;
  SMLoc at = loc();
  NestingScope scope(nesting);
  if (scope.exceedsLimit())
    return failNesting(at);
  const SystemFunction *function =
      llvm::find_if(kSystemFunctions, [&](const SystemFunction &candidate) {
        return candidate.name == name;
      });
  if (function == std::end(kSystemFunctions))
    return fail(at, "unknown system function '" + name + "'");
  if (!lex())
    return nullptr;
  if (!expect("(", "expected '(' after '" + name + "'"))
    return nullptr;
  NodePtr node = makeNode(function->op, at, 0, false);
  if (!isOperator(")")) {
    while (true) {
      NodePtr argument = parseExpression();
      if (!argument)
        return nullptr;
      node->operands.push_back(std::move(argument));
      if (!isOperator(","))
        break;
      if (!lex())
        return nullptr;
    }
  }
  if (!expect(")", "expected ',' or ')' after an argument of '" + name + "'"))
    return nullptr;
  size_t count = node->operands.size();
  if (count < function->minArguments || count > function->maxArguments)
    return fail(at,
                "'" + name + "' takes " +
                    (function->minArguments == function->maxArguments
                         ? llvm::Twine(function->minArguments)
                         : "at least " + llvm::Twine(function->minArguments)) +
                    (function->minArguments == 1 ? " argument" : " arguments"));
  const Node &operand = *node->operands.front();
  switch (function->op) {
  case Op::Signed:
  case Op::Unsigned:
    node->width = operand.width;
    node->isSigned = function->op == Op::Signed;
    break;
  case Op::Bits: {
    // The argument is not evaluated: the result is its width.
    if (!checkEmptyReplications(operand, /*inConcat=*/false))
      return nullptr;
    NodePtr literal = makeNode(Op::Literal, at, kIntegerWidth, true);
    literal->value = FVInt(llvm::APInt(kIntegerWidth, operand.width));
    return literal;
  }
  case Op::Clog2:
  case Op::CountOnes:
  case Op::CountBits:
    node->width = kIntegerWidth;
    node->isSigned = true;
    break;
  default: // $onehot, $onehot0, $isunknown
    node->width = 1;
    break;
  }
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
korvi::evaluateConstantExpression(StringRef text,
                                  ConstantNameResolver resolveName) {
  Parser parser(text, resolveName);
  NodePtr root = parser.parse();
  if (!root)
    return makeTextParseError(text, parser.errorAt, parser.errorMessage);
  return ConstantValue{evaluateSelf(*root), root->isSigned};
}

llvm::Expected<ConstantValue>
korvi::evaluateConstantAssignment(StringRef text, const ConstantType &type,
                                  ConstantNameResolver resolveName) {
  Parser parser(text, resolveName);
  NodePtr root = parser.parse();
  if (!root)
    return makeTextParseError(text, parser.errorAt, parser.errorMessage);
  // The expression takes the wider of the two widths and keeps its own
  // signedness; the result is then cut to the type.
  FVInt value = evaluate(*root, std::max<uint64_t>(root->width, type.width),
                         root->isSigned)
                    .trunc(type.width);
  if (type.isTwoState)
    value = FVInt(value.getValue() & ~value.getUnknown());
  return ConstantValue{std::move(value), type.isSigned};
}
