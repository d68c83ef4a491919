//===- JSONToAttribute.cpp - JSON values converted to attributes ----------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "JSONReader.h"

#include "korvi/support/JSON.h"

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OperationSupport.h"

using namespace korvi;
using namespace korvi::detail;
using namespace mlir;
namespace json = llvm::json;

namespace {
/// Returns the document that `text` holds, if it holds one that is not a
/// number.
std::optional<json::Value> parseEmbeddedDocument(llvm::StringRef text) {
  if (!mayHoldDocument(text))
    return std::nullopt;
  llvm::Expected<json::Value> document =
      readJSONValue(text, /*strictNumbers=*/false);
  if (!document) {
    llvm::consumeError(document.takeError());
    return std::nullopt;
  }
  if (document->kind() == json::Value::Number)
    return std::nullopt;
  return std::move(*document);
}

/// Converts JSON values to attributes with an explicit stack of the arrays
/// and objects being converted, so that any nesting depth fits.
class JSONToAttributeConverter {
public:
  explicit JSONToAttributeConverter(MLIRContext *context)
      : context(context), i64Type(IntegerType::get(context, 64)),
        f64Type(Float64Type::get(context)) {}

  Attribute convert(const json::Value &root, json::Path rootPath);

private:
  /// An array or object whose elements are being converted.
  struct PendingContainer {
    PendingContainer(const json::Value &value, json::Path path,
                     std::unique_ptr<json::Value> document)
        : document(std::move(document)), path(path), array(value.getAsArray()),
          object(value.getAsObject()) {
      if (object)
        nextMember = object->begin();
    }

    /// The document parsed from a string that `array` or `object` lives in.
    std::unique_ptr<json::Value> document;
    json::Path path;
    const json::Array *array;
    const json::Object *object;
    size_t nextIndex = 0;
    json::Object::const_iterator nextMember;
    /// The key of the member being converted.
    llvm::StringRef key;
    SmallVector<Attribute> elements;
    NamedAttrList members;
  };

  /// Returns the attribute of `value` unless it is (or a string in it holds)
  /// an array or object; for those, pushes a pending container and returns
  /// null.
  Attribute begin(const json::Value &value, json::Path path);
  Attribute convertNumber(const json::Value &value);

  MLIRContext *context;
  Type i64Type;
  Type f64Type;
  /// A deque, so that the paths of enclosing containers, which the paths of
  /// their elements point to, stay in place.
  std::deque<PendingContainer> pending;
};
} // namespace

Attribute JSONToAttributeConverter::convertNumber(const json::Value &value) {
  if (std::optional<uint64_t> unsignedValue = value.getAsUINT64())
    return getNumberAttr(JSONNumber::getUnsigned(*unsignedValue), i64Type,
                         f64Type);
  // Negative integers and doubles. Below zero `getAsInteger` applies exactly
  // the rule for doubles.
  double number = *value.getAsNumber();
  if (number < 0)
    if (std::optional<int64_t> integer = value.getAsInteger())
      return getNumberAttr(JSONNumber::getSigned(*integer), i64Type, f64Type);
  return getNumberAttr(JSONNumber::getDouble(number), i64Type, f64Type);
}

Attribute JSONToAttributeConverter::begin(const json::Value &value,
                                          json::Path path) {
  const json::Value *current = &value;
  std::unique_ptr<json::Value> document;
  while (std::optional<llvm::StringRef> text = current->getAsString()) {
    std::optional<json::Value> embedded = parseEmbeddedDocument(*text);
    if (!embedded)
      return StringAttr::get(context, *text);
    // Replaces (and frees) the document that held `text`.
    document = std::make_unique<json::Value>(std::move(*embedded));
    current = document.get();
  }

  switch (current->kind()) {
  case json::Value::Null:
    return UnitAttr::get(context);
  case json::Value::Boolean:
    return BoolAttr::get(context, *current->getAsBoolean());
  case json::Value::Number:
    return convertNumber(*current);
  case json::Value::String:
    llvm_unreachable("strings are converted above");
  case json::Value::Array:
  case json::Value::Object:
    pending.emplace_back(*current, path, std::move(document));
    return {};
  }
  llvm_unreachable("unknown JSON value kind");
}

Attribute JSONToAttributeConverter::convert(const json::Value &root,
                                            json::Path rootPath) {
  Attribute result = begin(root, rootPath);
  while (!pending.empty()) {
    PendingContainer &container = pending.back();
    if (container.array) {
      if (result)
        container.elements.push_back(result);
      if (container.nextIndex != container.array->size()) {
        unsigned index = static_cast<unsigned>(container.nextIndex++);
        result = begin((*container.array)[index], container.path.index(index));
        continue;
      }
      result = ArrayAttr::get(context, container.elements);
    } else {
      if (result)
        container.members.append(container.key, result);
      if (container.nextMember != container.object->end()) {
        container.key = container.nextMember->first;
        const json::Value &member = container.nextMember->second;
        ++container.nextMember;
        result = begin(member, container.path.field(container.key));
        continue;
      }
      result = DictionaryAttr::get(context, container.members);
    }
    pending.pop_back();
  }
  return result;
}

Attribute korvi::convertJSONToAttribute(MLIRContext *context,
                                        json::Value &value, json::Path path) {
  return JSONToAttributeConverter(context).convert(value, path);
}
