//===- FVIntCommand.cpp - The 'fvint' subcommand of korvi-tool ------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `korvi-tool fvint 'EXPRESSION'` evaluates a constant SystemVerilog
// expression over four-valued literals and prints its value as a sized
// binary literal, or in a form that `$display` shows. `--file FILE`
// evaluates one expression per line; `-D` defines the parameters they use.
//
//===----------------------------------------------------------------------===//

#include "Commands.h"
#include "korvi/support/ConstantExpression.h"
#include "korvi/support/FVIntDisplay.h"
#include "korvi/support/TextParseError.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/ADT/StringSwitch.h"
#include "llvm/Support/raw_ostream.h"

using namespace korvi;
using namespace korvi::tool;
using llvm::StringRef;

namespace {

/// How a value is printed: as a sized literal, or as a `$display`
/// conversion shows it.
struct OutputForm {
  std::optional<DisplayRadix> radix;
  bool minimumWidth = false;
};

/// The form `--radix` names: a sized literal (bin), what `%o` or `%h` shows
/// (oct, hex), or what `%0d` shows (dec).
OutputForm getRadixForm(StringRef radix) {
  if (radix == "oct")
    return {DisplayRadix::Octal, false};
  if (radix == "hex")
    return {DisplayRadix::Hexadecimal, false};
  if (radix == "dec")
    return {DisplayRadix::Decimal, true};
  return {};
}

/// The form of a `$display` format that is one conversion, `%b`, `%o`, `%d`
/// or `%h` in either case, with or without the `0` flag.
std::optional<OutputForm> parseFormat(StringRef format) {
  if (!format.consume_front("%"))
    return std::nullopt;
  bool minimumWidth = format.consume_front("0");
  if (format.size() != 1)
    return std::nullopt;
  std::optional<DisplayRadix> radix =
      llvm::StringSwitch<std::optional<DisplayRadix>>(format.lower())
          .Case("b", DisplayRadix::Binary)
          .Case("o", DisplayRadix::Octal)
          .Case("d", DisplayRadix::Decimal)
          .Case("h", DisplayRadix::Hexadecimal)
          .Default(std::nullopt);
  if (!radix)
    return std::nullopt;
  return OutputForm{radix, minimumWidth};
}

void printResult(llvm::raw_ostream &os, const ConstantValue &result,
                 const OutputForm &form) {
  if (form.radix)
    printDisplayForm(os, result.value, result.isSigned, *form.radix,
                     form.minimumWidth);
  else
    printSizedLiteral(os, result.value, result.isSigned);
  os << '\n';
}

/// Reports `error`, from reading `text`, which lies in `input`: a
/// `TextParseError` at its position in `text`.
void reportIn(const InputFile &input, StringRef text, llvm::Error error) {
  llvm::handleAllErrors(
      std::move(error),
      [&](const TextParseError &parseError) {
        input.reportError(text.data() + parseError.getOffset(),
                          parseError.getMessage());
      },
      [&](const llvm::ErrorInfoBase &other) { reportError(other.message()); });
}

/// The parameters that `-D` defines, by name, in the order given.
class Definitions {
public:
  /// The value of `name`, for `ConstantNameResolver`.
  std::optional<ConstantValue> operator()(StringRef name) const {
    auto it = values.find(name);
    if (it == values.end())
      return std::nullopt;
    return it->second;
  }

  /// Reads `[TYPE] NAME=EXPRESSION` from `input` and defines NAME; earlier
  /// definitions are in scope. Returns false after reporting an error.
  bool define(const InputFile &input);

private:
  /// The type a definition declares: a full type, or only a signedness,
  /// which keeps the width of the value.
  struct DeclaredType {
    std::optional<ConstantType> type;
    std::optional<bool> isSigned;
  };

  std::optional<DeclaredType> parseType(const InputFile &input, StringRef text);
  std::optional<unsigned> parseRange(const InputFile &input, StringRef text);
  std::optional<int64_t> evaluateBound(const InputFile &input, StringRef text);

  llvm::StringMap<ConstantValue> values;
};

bool isIdentifierChar(char c) {
  return llvm::isAlnum(c) || c == '_' || c == '$';
}

bool Definitions::define(const InputFile &input) {
  StringRef text = input.getBuffer();
  auto [head, expression] = text.split('=');
  head = head.rtrim();
  size_t nameStart = head.size();
  while (nameStart > 0 && isIdentifierChar(head[nameStart - 1]))
    --nameStart;
  StringRef name = head.substr(nameStart);
  if (name.empty() || !(llvm::isAlpha(name.front()) || name.front() == '_')) {
    input.reportError(head.end(), "expected a name before '='");
    return false;
  }
  if (values.count(name)) {
    input.reportError(name.data(), "'" + name + "' is already defined");
    return false;
  }
  std::optional<DeclaredType> declared =
      parseType(input, head.substr(0, nameStart));
  if (!declared)
    return false;

  llvm::Expected<ConstantValue> value =
      declared->type
          ? evaluateConstantAssignment(expression, *declared->type, *this)
          : evaluateConstantExpression(expression, *this);
  if (!value) {
    reportIn(input, expression, value.takeError());
    return false;
  }
  if (declared->isSigned)
    value->isSigned = *declared->isSigned;
  values[name] = std::move(*value);
  return true;
}

/// The integer types a definition may declare (6.11): their width,
/// signedness and whether they hold only 0 and 1; `bit`, `logic` and `reg`
/// take a range.
struct TypeKeyword {
  StringRef name;
  ConstantType type;
  bool takesRange;
};
constexpr TypeKeyword kTypeKeywords[] = {
    {"byte", {8, true, true}, false},
    {"shortint", {16, true, true}, false},
    {"int", {32, true, true}, false},
    {"longint", {64, true, true}, false},
    {"integer", {32, true, false}, false},
    {"bit", {1, false, true}, true},
    {"logic", {1, false, false}, true},
    {"reg", {1, false, false}, true},
};

std::optional<Definitions::DeclaredType>
Definitions::parseType(const InputFile &input, StringRef text) {
  DeclaredType declared;
  std::optional<ConstantType> type;
  bool takesRange = true;
  StringRef rest = text.ltrim();
  // A keyword, a signedness and a range, each optional, in this order.
  size_t wordEnd = 0;
  while (wordEnd < rest.size() && isIdentifierChar(rest[wordEnd]))
    ++wordEnd;
  StringRef word = rest.take_front(wordEnd);
  const TypeKeyword *keyword = llvm::find_if(
      kTypeKeywords, [&](const TypeKeyword &k) { return k.name == word; });
  if (keyword != std::end(kTypeKeywords)) {
    type = keyword->type;
    takesRange = keyword->takesRange;
    rest = rest.drop_front(wordEnd).ltrim();
    wordEnd = 0;
    while (wordEnd < rest.size() && isIdentifierChar(rest[wordEnd]))
      ++wordEnd;
    word = rest.take_front(wordEnd);
  }
  if (word == "signed" || word == "unsigned") {
    declared.isSigned = word == "signed";
    rest = rest.drop_front(wordEnd).ltrim();
  } else if (!word.empty()) {
    input.reportError(word.data(), "unknown type '" + word + "'");
    return std::nullopt;
  }
  if (rest.starts_with("[")) {
    if (!takesRange) {
      input.reportError(rest.data(), "'" + keyword->name + "' takes no range");
      return std::nullopt;
    }
    size_t close = rest.rfind(']');
    if (close == StringRef::npos) {
      input.reportError(rest.end(), "expected ']'");
      return std::nullopt;
    }
    std::optional<unsigned> width = parseRange(input, rest.slice(1, close));
    if (!width)
      return std::nullopt;
    if (!type)
      type = ConstantType{};
    type->width = *width;
    rest = rest.drop_front(close + 1).ltrim();
  }
  if (!rest.empty()) {
    input.reportError(rest.data(),
                      "unexpected '" + rest.take_front(1) + "' in a type");
    return std::nullopt;
  }
  if (type && declared.isSigned)
    type->isSigned = *declared.isSigned;
  declared.type = type;
  return declared;
}

std::optional<unsigned> Definitions::parseRange(const InputFile &input,
                                                StringRef text) {
  // The colon between the bounds is the first one outside parentheses and
  // braces that closes no conditional operator.
  unsigned depth = 0, conditionals = 0;
  size_t colon = StringRef::npos;
  for (size_t i = 0; i < text.size() && colon == StringRef::npos; ++i) {
    char c = text[i];
    if (c == '(' || c == '{')
      ++depth;
    else if ((c == ')' || c == '}') && depth > 0)
      --depth;
    else if (c == '?' && depth == 0)
      ++conditionals;
    else if (c == ':' && depth == 0 && conditionals-- == 0)
      colon = i;
  }
  if (colon == StringRef::npos) {
    input.reportError(text.end(), "expected ':' in a range");
    return std::nullopt;
  }
  std::optional<int64_t> msb = evaluateBound(input, text.take_front(colon));
  if (!msb)
    return std::nullopt;
  std::optional<int64_t> lsb = evaluateBound(input, text.drop_front(colon + 1));
  if (!lsb)
    return std::nullopt;
  uint64_t width = (*msb > *lsb ? uint64_t(*msb) - uint64_t(*lsb)
                                : uint64_t(*lsb) - uint64_t(*msb)) +
                   1;
  if (width == 0 || width > kMaxConstantExpressionWidth) {
    input.reportError(text.data(),
                      "range is wider than " +
                          llvm::Twine(kMaxConstantExpressionWidth) + " bits");
    return std::nullopt;
  }
  return width;
}

std::optional<int64_t> Definitions::evaluateBound(const InputFile &input,
                                                  StringRef text) {
  llvm::Expected<ConstantValue> bound = evaluateConstantExpression(text, *this);
  if (!bound) {
    reportIn(input, text, bound.takeError());
    return std::nullopt;
  }
  const llvm::APInt &bits = bound->value.getValue();
  if (bound->value.hasUnknown()) {
    input.reportError(text.ltrim().data(), "range bound has unknown bits");
    return std::nullopt;
  }
  if (bound->isSigned ? bits.getSignificantBits() > 62
                      : bits.getActiveBits() > 62) {
    input.reportError(text.ltrim().data(), "range bound is out of range");
    return std::nullopt;
  }
  return bound->isSigned ? bits.getSExtValue() : int64_t(bits.getZExtValue());
}

/// Evaluates `text`, which lies in `input`, and prints its value on `os`.
/// Returns false after reporting an error.
bool evaluateAndPrint(llvm::raw_ostream &os, const InputFile &input,
                      StringRef text, const Definitions &definitions,
                      const OutputForm &form) {
  llvm::Expected<ConstantValue> result =
      evaluateConstantExpression(text, definitions);
  if (!result) {
    reportIn(input, text, result.takeError());
    return false;
  }
  printResult(os, *result, form);
  return true;
}

int runFVIntCommand(SubcommandInvocation &invocation) {
  std::optional<StringRef> expression, path;
  StringRef radix;
  std::optional<OutputForm> format;
  llvm::SmallVector<StringRef> definitionTexts;
  ArgumentParser &parser = invocation.getParser();
  parser.addPositional("EXPRESSION", "the expression, such as \"4'b10x1 + 1\"",
                       expression, /*required=*/false);
  parser.addOption("file", "FILE",
                   "evaluate each non-blank line of FILE ('-' for standard "
                   "input)",
                   path);
  parser.addOption("D", "[TYPE] NAME=EXPRESSION",
                   "define the parameter NAME, of TYPE ('int', 'logic "
                   "signed [7:0]', ...) or of the expression's type; "
                   "repeatable, each may use the ones before it",
                   [&](StringRef text) -> llvm::Error {
                     if (!text.contains('='))
                       return llvm::createStringError("needs NAME=EXPRESSION");
                     definitionTexts.push_back(text);
                     return llvm::Error::success();
                   });
  parser.addChoiceOption("radix",
                         "print a sized binary literal (bin, the default), "
                         "or what '%o', '%h' or '%0d' shows",
                         radix, {"bin", "oct", "hex", "dec"});
  parser.addOption("format", "FMT",
                   "print what $display(FMT, value) shows, for FMT one of "
                   "'%b', '%o', '%d' and '%h', or the same with the '0' "
                   "flag ('%0d')",
                   [&](StringRef text) -> llvm::Error {
                     format = parseFormat(text);
                     if (!format)
                       return llvm::createStringError(
                           "takes '%b', '%o', '%d' or '%h', with or without "
                           "the '0' flag, not '" +
                           text + "'");
                     return llvm::Error::success();
                   });
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;
  if (expression.has_value() == path.has_value())
    return parser.usageError("needs either an expression or '--file FILE'");
  if (format && !radix.empty())
    return parser.usageError("takes either '--radix' or '--format'");
  OutputForm form = format ? *format : getRadixForm(radix);

  Definitions definitions;
  for (StringRef text : definitionTexts)
    if (!definitions.define(InputFile(text, "<definition>")))
      return kDataErrorExitCode;

  if (expression) {
    InputFile input(*expression, "<expression>");
    return evaluateAndPrint(invocation.getOutput(), input, input.getBuffer(),
                            definitions, form)
               ? 0
               : kDataErrorExitCode;
  }

  std::unique_ptr<InputFile> input = InputFile::open(*path);
  if (!input)
    return kDataErrorExitCode;
  bool failed = false;
  StringRef rest = input->getBuffer();
  while (!rest.empty()) {
    auto [line, next] = rest.split('\n');
    rest = next;
    if (!line.trim().empty() &&
        !evaluateAndPrint(invocation.getOutput(), *input, line, definitions,
                          form))
      failed = true;
  }
  return failed ? kDataErrorExitCode : 0;
}
} // namespace

const Subcommand korvi::tool::kFVIntSubcommand = {
    "fvint", "evaluate a four-valued constant expression",
    "Evaluates a constant SystemVerilog expression over four-valued literals, "
    "with\nthe language's rules for widths and signedness, and prints its "
    "value as a sized\nbinary literal, or as $display shows it under '%b', "
    "'%o', '%d' or '%h', with or\nwithout the '0' flag. An expression that "
    "starts with '-' is read as an\nexpression; '--' before it also works.",
    runFVIntCommand};
