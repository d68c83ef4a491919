//===- CustomDirectives.h - Custom assembly directives ----------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Parse and print routines that dialect assembly formats call as custom
// directives: implicit names, optional second types, keyword booleans,
// invertible operand lists and initializer lists. Each parser reports only
// through the `mlir::OpAsmParser` it is given, and each printer writes the text
// its parser reads back.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_CUSTOMDIRECTIVES_H
#define KORVI_SUPPORT_CUSTOMDIRECTIVES_H

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/OpImplementation.h"

namespace korvi {

//===----------------------------------------------------------------------===//
// Implicit names
//===----------------------------------------------------------------------===//

/// Parses an optional `name "text"`. Without the keyword the name is the one
/// inferred from the SSA name of result 0: the SSA name without "%", or the
/// empty name when that starts with a digit or there is no result.
mlir::ParseResult parseImplicitSSAName(mlir::OpAsmParser &parser,
                                       mlir::StringAttr &name);

/// Parses the optional attribute dictionary into `attributes`, then adds the
/// inferred "name" when the dictionary has none.
mlir::ParseResult parseImplicitSSAName(mlir::OpAsmParser &parser,
                                       mlir::NamedAttrList &attributes);

/// Appends "name" with the inferred name to `attributes` unless it already
/// holds an entry "name". Returns true if it added one.
bool inferImplicitSSAName(mlir::OpAsmParser &parser,
                          mlir::NamedAttrList &attributes);

/// Prints ` name "text"` unless `name` is null or parsing would infer it from
/// the SSA name of `op`'s result 0.
void printImplicitSSAName(mlir::OpAsmPrinter &printer, mlir::Operation *op,
                          mlir::StringAttr name);

/// Prints the optional attribute dictionary `attributes` without `extraElides`
/// and without the "name" entry when parsing would infer it.
void printImplicitSSAName(mlir::OpAsmPrinter &printer, mlir::Operation *op,
                          mlir::DictionaryAttr attributes,
                          llvm::ArrayRef<llvm::StringRef> extraElides = {});

/// Appends "name" to `elides` when the "name" entry of `attributes` is a
/// string that parsing would infer from the SSA name of `op`'s result 0.
void elideImplicitSSAName(mlir::OpAsmPrinter &printer, mlir::Operation *op,
                          mlir::DictionaryAttr attributes,
                          llvm::SmallVectorImpl<llvm::StringRef> &elides);

//===----------------------------------------------------------------------===//
// Optional second type
//===----------------------------------------------------------------------===//

/// Parses `type` or `type, type`; with one type, `rhs` is `lhs`.
mlir::ParseResult parseOptionalBinaryOpTypes(mlir::OpAsmParser &parser,
                                             mlir::Type &lhs, mlir::Type &rhs);

/// Prints `lhs`, followed by `, rhs` when the two differ.
void printOptionalBinaryOpTypes(mlir::OpAsmPrinter &printer,
                                mlir::Operation *op, mlir::Type lhs,
                                mlir::Type rhs);

//===----------------------------------------------------------------------===//
// Keyword booleans
//===----------------------------------------------------------------------===//

/// Parses one of two keywords into a boolean attribute; anything else is the
/// error `expected keyword "<trueKeyword>" or "<falseKeyword>"`.
mlir::ParseResult parseKeywordBool(mlir::OpAsmParser &parser,
                                   mlir::BoolAttr &attr,
                                   llvm::StringRef trueKeyword,
                                   llvm::StringRef falseKeyword);

/// Prints the keyword for the value of `attr`, with no surrounding space.
void printKeywordBool(mlir::OpAsmPrinter &printer, mlir::Operation *op,
                      mlir::BoolAttr attr, llvm::StringRef trueKeyword,
                      llvm::StringRef falseKeyword);

//===----------------------------------------------------------------------===//
// Invertible operands
//===----------------------------------------------------------------------===//

/// Parses `[not] %a, [not] %b, ... {attributes} : type`, appending to
/// `operands` and setting `inverted` to one flag per operand, true where `not`
/// was written.
mlir::ParseResult parseVariadicInvertibleOperands(
    mlir::OpAsmParser &parser,
    llvm::SmallVectorImpl<mlir::OpAsmParser::UnresolvedOperand> &operands,
    mlir::Type &type, mlir::DenseBoolArrayAttr &inverted,
    mlir::NamedAttrList &attributes);

/// Prints the operands with `not ` before each inverted one, the attribute
/// dictionary without "inverted", and ` : type`.
void printVariadicInvertibleOperands(mlir::OpAsmPrinter &printer,
                                     mlir::Operation *op,
                                     mlir::OperandRange operands,
                                     mlir::Type type,
                                     mlir::DenseBoolArrayAttr inverted,
                                     mlir::DictionaryAttr attributes);

namespace parsing_util {

//===----------------------------------------------------------------------===//
// Initializer lists
//===----------------------------------------------------------------------===//

/// Parses `(%arg : type = %init, ...)`, appending one block argument (with its
/// type), one initialising operand and one type per item. On success sets
/// `names` to the argument names as written, without "%"; on failure leaves
/// `names` untouched.
mlir::ParseResult parseInitializerList(
    mlir::OpAsmParser &parser,
    llvm::SmallVector<mlir::OpAsmParser::Argument, 1> &args,
    llvm::SmallVector<mlir::OpAsmParser::UnresolvedOperand, 1> &operands,
    llvm::SmallVector<mlir::Type, 6> &types, mlir::ArrayAttr &names);

/// Prints `(%arg : type = %init, ...)` for as many pairs of block argument and
/// initialising value as both lists hold; the type is the value's.
void printInitializerList(mlir::OpAsmPrinter &printer, mlir::ValueRange values,
                          llvm::ArrayRef<mlir::BlockArgument> args);

} // namespace parsing_util
} // namespace korvi

#endif // KORVI_SUPPORT_CUSTOMDIRECTIVES_H
