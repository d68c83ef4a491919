//===- CustomDirectives.cpp - Custom assembly directives ------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/CustomDirectives.h"

#include "mlir/IR/Builders.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/raw_ostream.h"

using namespace mlir;
using namespace korvi;

namespace {
/// Returns true if `name` is an automatic SSA number rather than a name.
bool isNumberedName(StringRef name) {
  // A digit can only begin an automatic number such as `%0`, because an MLIR value name that
  // starts with a digit is all digits. Testing the first character is therefore enough, and `a0`
  // counts as a name. The emptiness test must come first, since `front()` needs a character.
  return !name.empty() && llvm::isDigit(name.front());
}

/// Returns the name inferred for the operation being parsed: the SSA name of
/// result 0, or the empty name when it is a number or there is no result.
StringRef getInferredName(OpAsmParser &parser) {
  // The parser hands back the name without its "%", and an empty string when the operation has no
  // result 0. Numbers are mapped to the empty string so that renumbering values never ends up in
  // an attribute.
  StringRef name = parser.getResultName(0).first;
  return isNumberedName(name) ? StringRef() : name;
}

/// Writes the SSA name that `printer` gives result 0 of `op`, without "%",
/// into `buffer`. An operation without results has the empty name.
StringRef getPrintedResultName(OpAsmPrinter &printer, Operation *op,
                               SmallVectorImpl<char> &buffer) {
  if (op->getNumResults() == 0)
    return {};
  // The stream appends straight to `buffer`, and the returned reference points into it, so the
  // caller has to keep the buffer alive and pass it in empty.
  llvm::raw_svector_ostream os(buffer);
  printer.printOperand(op->getResult(0), os);
  return StringRef(buffer.data(), buffer.size()).drop_front();
}

/// Returns true if parsing would infer `name` from the printed name of `op`'s
/// result 0, so that it need not be written.
bool isInferredName(OpAsmPrinter &printer, Operation *op, StringRef name) {
  SmallString<32> buffer;
  StringRef resultName = getPrintedResultName(printer, op, buffer);
  // With `%foo` the name "foo" is inferred, and with `%3` the empty name is. If the printer had to
  // make the value unique as `%foo_0`, "foo" no longer matches and must be written out. Without
  // results both sides can be empty, which also matches.
  return name == resultName || (name.empty() && isNumberedName(resultName));
}
} // namespace

//===----------------------------------------------------------------------===//
// Implicit names
//===----------------------------------------------------------------------===//

ParseResult korvi::parseImplicitSSAName(OpAsmParser &parser, StringAttr &name) {
  // The explicit form wins over the SSA name and may hold any string, so `name ""` keeps an
  // operation nameless even when its result is called `%foo`.
  if (succeeded(parser.parseOptionalKeyword("name"))) {
    std::string text;
    if (parser.parseString(&text))
      return failure();
    name = parser.getBuilder().getStringAttr(text);
    return success();
  }
  name = parser.getBuilder().getStringAttr(getInferredName(parser));
  return success();
}

// The dictionary is parsed before inferring, because an explicit "name" entry in it takes
// precedence over the SSA name.
ParseResult korvi::parseImplicitSSAName(OpAsmParser &parser,
                                        NamedAttrList &attributes) {
  if (parser.parseOptionalAttrDict(attributes))
    return failure();
  inferImplicitSSAName(parser, attributes);
  return success();
}

bool korvi::inferImplicitSSAName(OpAsmParser &parser,
                                 NamedAttrList &attributes) {
  // An existing entry of any attribute type counts as explicit. The test also prevents a duplicate
  // key, as `append` does not look for one.
  if (attributes.get("name"))
    return false;
  // A numbered or absent result still gets an entry, holding the empty string, so "name" is
  // present after every successful parse.
  attributes.append("name",
                    parser.getBuilder().getStringAttr(getInferredName(parser)));
  return true;
}

void korvi::printImplicitSSAName(OpAsmPrinter &printer, Operation *op,
                                 StringAttr name) {
  // A null name prints nothing, just like one that parsing would recover from the result.
  if (!name || isInferredName(printer, op, name.getValue()))
    return;
  printer << " name ";
  printer.printAttribute(name);
}

void korvi::printImplicitSSAName(OpAsmPrinter &printer, Operation *op,
                                 DictionaryAttr attributes,
                                 ArrayRef<StringRef> extraElides) {
  // The caller's list is a read-only view, so it is copied to leave room for "name".
  SmallVector<StringRef, 2> elides(extraElides);
  elideImplicitSSAName(printer, op, attributes, elides);
  printer.printOptionalAttrDict(attributes.getValue(), elides);
}

void korvi::elideImplicitSSAName(OpAsmPrinter &printer, Operation *op,
                                 DictionaryAttr attributes,
                                 SmallVectorImpl<StringRef> &elides) {
  // `getAs` yields null when "name" is missing or is not a string; such an attribute is not elided
  // and stays visible in the dictionary.
  auto name = attributes.getAs<StringAttr>("name");
  if (name && isInferredName(printer, op, name.getValue()))
    elides.push_back("name");
}

//===----------------------------------------------------------------------===//
// Optional second type
//===----------------------------------------------------------------------===//

ParseResult korvi::parseOptionalBinaryOpTypes(OpAsmParser &parser, Type &lhs,
                                              Type &rhs) {
  if (parser.parseType(lhs))
    return failure();
  if (succeeded(parser.parseOptionalComma()))
    return parser.parseType(rhs);
  // A single type stands for both operands: `i4` gives `i4` twice, while `i4, i8` gives each its
  // own.
  rhs = lhs;
  return success();
}

void korvi::printOptionalBinaryOpTypes(OpAsmPrinter &printer, Operation *op,
                                       Type lhs, Type rhs) {
  printer.printType(lhs);
  // Types are uniqued in their context, so this is a cheap identity comparison. The second type
  // appears only when the parser could not copy it from the first.
  if (rhs != lhs) {
    printer << ", ";
    printer.printType(rhs);
  }
}

//===----------------------------------------------------------------------===//
// Keyword booleans
//===----------------------------------------------------------------------===//

ParseResult korvi::parseKeywordBool(OpAsmParser &parser, BoolAttr &attr,
                                    StringRef trueKeyword,
                                    StringRef falseKeyword) {
  if (succeeded(parser.parseOptionalKeyword(trueKeyword))) {
    attr = BoolAttr::get(parser.getContext(), true);
    return success();
  }
  // A failed optional keyword consumes nothing, so this test sees the same token as the one before
  // it.
  if (succeeded(parser.parseOptionalKeyword(falseKeyword))) {
    attr = BoolAttr::get(parser.getContext(), false);
    return success();
  }
  // The streamed diagnostic converts to a failed `ParseResult`, which reports the error and stops
  // the parse in one step.
  return parser.emitError(parser.getCurrentLocation())
         << "expected keyword \"" << trueKeyword << "\" or \"" << falseKeyword
         << "\"";
}

// Writes the bare keyword without spaces around it. The attribute must not be null, because its
// value is read unconditionally.
void korvi::printKeywordBool(OpAsmPrinter &printer, Operation *op,
                             BoolAttr attr, StringRef trueKeyword,
                             StringRef falseKeyword) {
  printer.getStream() << (attr.getValue() ? trueKeyword : falseKeyword);
}

//===----------------------------------------------------------------------===//
// Invertible operands
//===----------------------------------------------------------------------===//

ParseResult korvi::parseVariadicInvertibleOperands(
    OpAsmParser &parser,
    SmallVectorImpl<OpAsmParser::UnresolvedOperand> &operands, Type &type,
    DenseBoolArrayAttr &inverted, NamedAttrList &attributes) {
  SmallVector<bool> flags;
  do {
    // Whether "not" was there is itself the flag, so each operand gets exactly one: `not %a, %b`
    // gives [true, false]. The loop tests at its end, so at least one operand is required.
    flags.push_back(succeeded(parser.parseOptionalKeyword("not")));
    if (parser.parseOperand(operands.emplace_back()))
      return failure();
  } while (succeeded(parser.parseOptionalComma()));
  // One type after the colon serves all operands.
  if (parser.parseOptionalAttrDict(attributes) || parser.parseColon() ||
      parser.parseType(type))
    return failure();
  inverted = parser.getBuilder().getDenseBoolArrayAttr(flags);
  return success();
}

void korvi::printVariadicInvertibleOperands(OpAsmPrinter &printer,
                                            Operation *op,
                                            OperandRange operands, Type type,
                                            DenseBoolArrayAttr inverted,
                                            DictionaryAttr attributes) {
  // Flag i belongs to operand i. `zip` stops at the shorter range, so both must have the same
  // length for every operand to be printed.
  llvm::interleaveComma(llvm::zip(operands, inverted.asArrayRef()), printer,
                        [&](auto item) {
                          auto [operand, isInverted] = item;
                          if (isInverted)
                            printer << "not ";
                          printer.printOperand(operand);
                        });
  // The flags already appear as "not" prefixes, from which the parser rebuilds them, so the
  // attribute is left out of the dictionary.
  printer.printOptionalAttrDict(attributes.getValue(), {"inverted"});
  printer << " : ";
  printer.printType(type);
}

//===----------------------------------------------------------------------===//
// Initializer lists
//===----------------------------------------------------------------------===//

ParseResult korvi::parsing_util::parseInitializerList(
    OpAsmParser &parser, SmallVector<OpAsmParser::Argument, 1> &args,
    SmallVector<OpAsmParser::UnresolvedOperand, 1> &operands,
    SmallVector<Type, 6> &types, ArrayAttr &names) {
  SmallVector<Attribute> argNames;
  auto parseItem = [&]() -> ParseResult {
    // The reference stays valid through the item because nothing else is added to `args` before
    // the next one.
    OpAsmParser::Argument &arg = args.emplace_back();
    OpAsmParser::UnresolvedOperand operand;
    Type type;
    if (parser.parseArgument(arg) || parser.parseColonType(type) ||
        parser.parseEqual() || parser.parseOperand(operand))
      return failure();
    // Operands and types grow together with `args` and `argNames`, so index i describes the same
    // item in all four lists.
    operands.push_back(operand);
    types.push_back(type);
    arg.type = type;
    // The SSA name still carries its "%", which is dropped; the guard is needed because an empty
    // string has no first character to drop. Numbers are kept here, so `%0` is recorded as "0".
    StringRef name = arg.ssaName.name;
    argNames.push_back(StringAttr::get(
        parser.getContext(), name.empty() ? name : name.drop_front()));
    return success();
  };
  // The parentheses are mandatory but may be empty; `()` leaves the lists as they were and gives
  // an empty `names` array.
  if (parser.parseCommaSeparatedList(OpAsmParser::Delimiter::Paren, parseItem))
    return failure();
  names = ArrayAttr::get(parser.getContext(), argNames);
  return success();
}

void korvi::parsing_util::printInitializerList(OpAsmPrinter &printer,
                                               ValueRange values,
                                               ArrayRef<BlockArgument> args) {
  printer << "(";
  // Each item is printed as `%arg : i4 = %value`. The type is taken from the value, and the parser
  // assigns that one type to the argument too, so the two are expected to agree.
  llvm::interleaveComma(llvm::zip(values, args), printer, [&](auto item) {
    auto [value, arg] = item;
    printer.printOperand(arg);
    printer << " : ";
    printer.printType(value.getType());
    printer << " = ";
    printer.printOperand(value);
  });
  printer << ")";
}
