//===- JSON.h - JSON and attribute conversion -------------------*- C++ -*-===//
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
// of any nesting depth are converted without exhausting the stack.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_JSON_H
#define KORVI_SUPPORT_JSON_H

#include "mlir/IR/Attributes.h"
#include "mlir/Support/LLVM.h"
#include "mlir/Support/LogicalResult.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/JSON.h"

namespace mlir {
class MLIRContext;
} // namespace mlir

namespace korvi {

/// The deepest nesting of JSON arrays and objects that
/// `parseJSONWithNestingLimit` hands to `llvm::json::parse`. That parser
/// recurses once per level, so the bound keeps it well within the stack of any
/// thread.
constexpr unsigned kMaxJSONNestingDepth = 1024;

/// Parses `text` as one JSON document with `llvm::json::parse`, after checking
/// that its arrays and objects nest at most `kMaxJSONNestingDepth` levels deep.
/// Deeper text fails with an `llvm::json::ParseError` "Nesting deeper than
/// 1024 levels" positioned just after the bracket that opens level 1025; other
/// faults fail with the error of `llvm::json::parse`.
llvm::Expected<llvm::json::Value>
parseJSONWithNestingLimit(llvm::StringRef text);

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
/// well-formed value. On failure, `withoutJSONForm` (if given) is set to the
/// attribute that had no JSON form.
mlir::LogicalResult
convertAttributeToJSON(llvm::json::OStream &json, mlir::Attribute attr,
                       mlir::Attribute *withoutJSONForm = nullptr);

/// Builds the attribute for the JSON `value`; never fails and never returns
/// null. Null becomes `mlir::UnitAttr`, booleans `mlir::BoolAttr`, numbers
/// that are integers from -2^63 up to but not including 2^63 (including
/// doubles without fractional part) a 64-bit signless `mlir::IntegerAttr`, all
/// other numbers an f64 `mlir::FloatAttr`, objects an `mlir::DictionaryAttr`
/// (entries sorted by name) and arrays an `mlir::ArrayAttr`.
///
/// A string whose text is itself a JSON document other than a number is
/// replaced by the value it holds, as many times as that value is again such
/// a string; any other string becomes an `mlir::StringAttr` of its text. Text
/// nested deeper than `kMaxJSONNestingDepth` is not parsed and stays a string.
///
/// `path` names the position of `value` in its document; it is extended by
/// key and index as the conversion descends, and nothing is reported to it.
mlir::Attribute convertJSONToAttribute(mlir::MLIRContext *context,
                                       llvm::json::Value &value,
                                       llvm::json::Path path);

} // namespace korvi

#endif // KORVI_SUPPORT_JSON_H
