//===- TestFVIntOps.cpp - Four-valued constants ---------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "TestDialect.h"

using namespace mlir;
using namespace korvi;
using namespace korvi::test;

// Rebuilds the four-valued constant from the op's two integer attributes. Both have the result
// type, which verify() enforces, so their widths agree.
FVInt FVIntConstantOp::getFVInt() {
  return FVInt(getValueAttr().getValue(), getUnknownAttr().getValue());
}

LogicalResult FVIntConstantOp::verify() {
  if (getValueAttr().getType() != getType() ||
      getUnknownAttr().getType() != getType())
    return emitOpError("requires 'value' and 'unknown' of the result type");
  return success();
}

// The type after the literal is optional. Without a colon the result takes the width that
// parseFVInt gave the literal; with one, the literal is widened or narrowed to the written type.
ParseResult FVIntConstantOp::parse(OpAsmParser &parser,
                                   OperationState &result) {
  SMLoc loc = parser.getCurrentLocation();
  FVInt value;
  if (parseFVInt(parser, value) ||
      parser.parseOptionalAttrDict(result.attributes))
    return failure();

  IntegerType type;
  if (succeeded(parser.parseOptionalColon())) {
    if (parser.parseType(type))
      return failure();
  } else {
    // getChecked reports a width that IntegerType does not accept as a parse error at the literal
    // and returns null.
    type = IntegerType::getChecked([&] { return parser.emitError(loc); },
                                   parser.getContext(), value.getBitWidth());
    if (!type)
      return failure();
  }

  unsigned width = type.getWidth();
  if (width > value.getBitWidth()) {
    value = value.sext(width);
  } else if (width < value.getBitWidth()) {
    // Only bits that repeat the new top bit or are known 0 may be dropped.
    FVInt truncated = value.trunc(width);
    // Narrowing 1111 to two bits gives 11, which sign-extends back to 1111, so it is accepted.
    // 0011 also gives 11 and is recovered by zero extension. 0101 gives 01, which extends to 0001
    // either way, so it is an error.
    if (truncated.sext(value.getBitWidth()) != value &&
        truncated.zext(value.getBitWidth()) != value)
      return parser.emitError(loc)
             << "constant does not fit in " << width << " bits";
    value = truncated;
  }

  // Both attributes are built with the type that also becomes the result type, which is what
  // verify() requires.
  result.addAttribute(getValueAttrName(result.name),
                      IntegerAttr::get(type, value.getValue()));
  result.addAttribute(getUnknownAttrName(result.name),
                      IntegerAttr::get(type, value.getUnknown()));
  result.addTypes(type);
  return success();
}

void FVIntConstantOp::print(OpAsmPrinter &printer) {
  printer << ' ';
  printFVInt(printer, getFVInt());
  // The literal already carries both attributes, so they are left out of the dictionary.
  printer.printOptionalAttrDict((*this)->getAttrs(),
                                {getValueAttrName(), getUnknownAttrName()});
  printer << " : " << getType();
}
