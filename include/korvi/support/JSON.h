//===- JSON.h - JSON and attribute conversion -------------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Conversion of attribute trees to JSON and back, so that they can be
// exchanged with tools outside MLIR. Dictionaries, arrays, booleans, strings,
// integers and floats have a JSON form; JSON values of every kind become
// attributes. The two directions are not exact inverses: null reads back as a
// unit attribute (which has no JSON form), integral numbers read back as
// 64-bit integers, and strings that hold JSON other than a number are read as
// the JSON they hold.
//
// Both directions work without recursion, so attribute trees and JSON values
// of any nesting depth are converted without exhausting the stack. JSON text
// is read by this library's own reader, strictly and in one pass, either into
// an `llvm::json::Value` or straight into attributes.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_JSON_H
#define KORVI_SUPPORT_JSON_H

#include "korvi/support/TextParseError.h"

#include "mlir/IR/Attributes.h"
#include "mlir/Support/LLVM.h"
#include "mlir/Support/LogicalResult.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/JSON.h"

#include <string>

namespace mlir {
class MLIRContext;
} // namespace mlir

namespace korvi {

/// The deepest nesting of JSON arrays and objects that the readers below
/// accept in one text.
constexpr unsigned kMaxJSONNestingDepth = 1024;

/// A fault in JSON text: what is wrong and where. The position is that of the
/// first byte that cannot be read (or the end of the text): a 1-based line and
/// column (counted in bytes from the last line feed) and a 0-based byte
/// offset. Printed as "[LINE:COLUMN, byte=OFFSET]: MESSAGE".
///
/// It is a `TextParseError`, so callers that render the errors of every text
/// reader alike handle it as one.
class JSONParseError : public llvm::ErrorInfo<JSONParseError, TextParseError> {
public:
  static char ID;

  JSONParseError(llvm::StringRef message, unsigned line, unsigned column,
                 size_t offset)
      : ErrorInfo(offset, message), line(line), column(column) {}

  unsigned getLine() const { return line; }
  unsigned getColumn() const { return column; }

  void log(llvm::raw_ostream &os) const override;

private:
  unsigned line;
  unsigned column;
};

/// Reads `text` as one JSON document under the grammar of RFC 8259: UTF-8
/// throughout, the escapes of that grammar (escaped surrogate pairs decoded to
/// the code point they encode, a lone surrogate to U+FFFD), numbers without
/// leading `+`, leading zeros or bare `.`, and nothing but whitespace around
/// the value. Arrays and objects may nest `kMaxJSONNestingDepth` levels deep;
/// of repeated keys in an object the last one counts. Fails with a
/// `JSONParseError` at the first fault in text order; "Nesting deeper than
/// 1024 levels" points at the bracket that opens level 1025. Works without
/// recursion.
llvm::Expected<llvm::json::Value>
parseJSONWithNestingLimit(llvm::StringRef text);

/// Reads `text` as `parseJSONWithNestingLimit` does and builds the attribute
/// that `convertJSONToAttribute` builds from the value read, in one pass and
/// without building that value. Strings that hold JSON are unwrapped exactly
/// as `convertJSONToAttribute` unwraps them. Fails with the error that
/// `parseJSONWithNestingLimit` gives for `text`; never returns null on
/// success. Works without recursion.
llvm::Expected<mlir::Attribute> parseJSONToAttribute(mlir::MLIRContext *context,
                                                     llvm::StringRef text);

/// Writes exactly one JSON value for `attr`, which must not be null, to
/// `json`. Dictionaries become objects (entries in the dictionary's order),
/// arrays become arrays, `mlir::BoolAttr` becomes true or false, strings
/// become strings (invalid UTF-8 repaired), integer attributes become the
/// two's-complement signed number of their bit width whatever the signedness
/// of their type, and float attributes become their value as a double.
///
/// An attribute without a JSON form (an integer that needs more than 64 signed
/// bits, a float that is infinite or not a number as a double, or any other
/// kind of attribute) is written as null and the call fails. The first such
/// attribute ends the conversion: the dictionaries and arrays around it are
/// closed without their remaining entries, so `json` always holds one
/// well-formed value.
mlir::LogicalResult convertAttributeToJSON(llvm::json::OStream &json,
                                           mlir::Attribute attr);

/// Returns the attribute inside `attr` (or `attr` itself) that makes
/// `convertAttributeToJSON` fail: the first one without a JSON form in the
/// order that function writes. Returns null if `attr` converts.
mlir::Attribute findAttributeWithoutJSONForm(mlir::Attribute attr);

/// Builds the attribute for the JSON `value`; never fails and never returns
/// null. Null becomes `mlir::UnitAttr`, booleans `mlir::BoolAttr`, numbers
/// that are integers from -2^63 up to but not including 2^63 (including
/// doubles without fractional part) a 64-bit signless `mlir::IntegerAttr`, all
/// other numbers an f64 `mlir::FloatAttr`, objects an `mlir::DictionaryAttr`
/// (entries sorted by name) and arrays an `mlir::ArrayAttr`.
///
/// A string whose text is itself a JSON document other than a number is
/// replaced by the value it holds, as many times as that value is again such
/// a string; any other string becomes an `mlir::StringAttr` of its text. The
/// text of a string is read as JSON as `parseJSONWithNestingLimit` reads it,
/// except that numbers are taken as leniently as `llvm::json::parse` takes
/// them (`+1`, `01`, `.5` and `1.` are numbers there); text that fails to read
/// (text nested deeper than `kMaxJSONNestingDepth` among it) stays a string.
///
/// `path` names the position of `value` in its document; it is extended by
/// key and index as the conversion descends, and nothing is reported to it.
mlir::Attribute convertJSONToAttribute(mlir::MLIRContext *context,
                                       llvm::json::Value &value,
                                       llvm::json::Path path);

} // namespace korvi

#endif // KORVI_SUPPORT_JSON_H
