//===- TestSyntaxOps.cpp - Ops using the custom directives ----------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "TestDialect.h"

#include "llvm/ADT/StringExtras.h"

using namespace mlir;
using namespace korvi::test;

namespace {
/// Suggests the string attribute "test.result_name" of `op`, or else its
/// "name", as the name of its result. The former lets tests print results
/// whose SSA name differs from their "name".
void suggestNameAttr(Operation *op, OpAsmSetValueNameFn setNameFn) {
  // An empty "test.result_name" still wins over "name", so it leaves the result without a
  // suggestion.
  auto name = op->getAttrOfType<StringAttr>("test.result_name");
  if (!name)
    name = op->getAttrOfType<StringAttr>("name");
  if (op->getNumResults() == 1 && name && !name.empty())
    setNameFn(op->getResult(0), name.getValue());
}
} // namespace

void KeywordNamedOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  suggestNameAttr(*this, setNameFn);
}

void DictNamedOp::getAsmResultNames(OpAsmSetValueNameFn setNameFn) {
  suggestNameAttr(*this, setNameFn);
}

// Flags and operands are matched by position, so three operands with two flags are rejected.
LogicalResult InvertibleAndOp::verify() {
  if (getInverted().size() != getInputs().size())
    return emitOpError("has ") << getInputs().size() << " operands but "
                               << getInverted().size() << " inversion flags";
  return success();
}

// The initializer list supplies the entry arguments, the operands and their types together. The
// arguments go to parseRegion, which defines them as the entry block's arguments, so the list must
// be parsed before the region.
ParseResult InitializedRegionOp::parse(OpAsmParser &parser,
                                       OperationState &result) {
  SmallVector<OpAsmParser::Argument, 1> args;
  SmallVector<OpAsmParser::UnresolvedOperand, 1> inits;
  SmallVector<Type, 6> types;
  ArrayAttr names;
  // Taken before the list is parsed, so that errors in resolving the operands point at the list.
  llvm::SMLoc initsLoc = parser.getCurrentLocation();
  Region *body = result.addRegion();
  if (korvi::parsing_util::parseInitializerList(parser, args, inits, types,
                                                names) ||
      parser.resolveOperands(inits, types, initsLoc, result.operands) ||
      parser.parseOptionalAttrDictWithKeyword(result.attributes) ||
      parser.parseRegion(*body, args))
    return failure();
  // A body written as {} without initializers can come back with no block at all, while verify()
  // reads the first one.
  if (body->empty())
    body->emplaceBlock();
  // The names are stored on the op because block arguments do not keep their SSA names in the IR;
  // getAsmBlockArgumentNames() suggests them again when printing.
  result.getOrAddProperties<Properties>().argNames = names;
  return success();
}

void InitializedRegionOp::print(OpAsmPrinter &printer) {
  printer << ' ';
  korvi::parsing_util::printInitializerList(printer, getInits(),
                                            getBody().getArguments());
  // The initializer list stands for both "argNames" and the entry block arguments, so neither is
  // printed a second time.
  printer.printOptionalAttrDictWithKeyword((*this)->getAttrs(), {"argNames"});
  printer << ' ';
  printer.printRegion(getBody(), /*printEntryBlockArgs=*/false);
}

// Names that start with a digit, such as "0", are what the printer gives to unnamed values, so
// they are not suggested and the printer numbers those arguments itself. The test for an empty
// name must come first because front() needs a character.
void InitializedRegionOp::getAsmBlockArgumentNames(
    Region &region, OpAsmSetValueNameFn setNameFn) {
  for (auto [arg, name] :
       llvm::zip(region.getArguments(), getArgNames().getAsRange<StringAttr>()))
    if (!name.empty() && !llvm::isDigit(name.getValue().front()))
      setNameFn(arg, name.getValue());
}

// The counts are compared before the types because zip stops at the shorter range: with two
// arguments and one initializer, the second argument would go unchecked.
LogicalResult InitializedRegionOp::verify() {
  Block &entry = getBody().front();
  if (entry.getNumArguments() != getInits().size() ||
      getArgNames().size() != getInits().size())
    return emitOpError("needs one entry argument and one name per initializer");
  for (auto [arg, init] : llvm::zip(entry.getArguments(), getInits()))
    if (arg.getType() != init.getType())
      return emitOpError("entry argument types must match their initializers");
  return success();
}
