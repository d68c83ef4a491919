//===- JSON.cpp - JSON and attribute conversion ---------------------------===//

#include "korvi/support/JSON.h"

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OperationSupport.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallVector.h"

#include <cmath>
#include <deque>
#include <memory>
#include <optional>

using namespace korvi;
using namespace mlir;
namespace json = llvm::json;

//===----------------------------------------------------------------------===//
// Parsing with a nesting limit
//===----------------------------------------------------------------------===//

namespace {
/// Returns the offset just past the bracket that opens an array or object
/// deeper than `kMaxJSONNestingDepth`, or none. String literals are skipped;
/// the scan ends at an unterminated one, which the parser reports. Up to the
/// first syntax error the count follows the parser exactly, and the parser
/// goes no further than that.
std::optional<size_t> findExcessiveNesting(llvm::StringRef text) {
  unsigned depth = 0;
  for (size_t i = 0, e = text.size(); i < e; ++i) {
    switch (text[i]) {
    case '"':
      for (++i; i < e && text[i] != '"'; ++i)
        if (text[i] == '\\')
          ++i;
      break;
    case '[':
    case '{':
      if (++depth > kMaxJSONNestingDepth)
        return i + 1;
      break;
    case ']':
    case '}':
      if (depth != 0)
        --depth;
      break;
    default:
      break;
    }
  }
  return std::nullopt;
}
} // namespace

llvm::Expected<json::Value>
korvi::parseJSONWithNestingLimit(llvm::StringRef text) {
  if (std::optional<size_t> offset = findExcessiveNesting(text)) {
    // Positioned the way `llvm::json::parse` positions its own errors.
    llvm::StringRef before = text.take_front(*offset);
    size_t lineStart = before.rfind('\n') + 1;
    static_assert(kMaxJSONNestingDepth == 1024,
                  "the message below names the limit");
    return llvm::make_error<json::ParseError>("Nesting deeper than 1024 levels",
                                              before.count('\n') + 1,
                                              *offset - lineStart, *offset);
  }
  return json::parse(text);
}

//===----------------------------------------------------------------------===//
// Attribute to JSON
//===----------------------------------------------------------------------===//

namespace {
/// Returns `text` as valid UTF-8, repairing it into `storage` if needed.
llvm::StringRef repairUTF8(llvm::StringRef text, std::string &storage) {
  if (LLVM_LIKELY(json::isUTF8(text)))
    return text;
  storage = json::fixUTF8(text);
  return storage;
}

/// Writes `attr`, which is neither a dictionary nor an array, as one JSON
/// value. Writes null and fails if it has no JSON form.
LogicalResult writeLeaf(json::OStream &json, Attribute attr) {
  // A boolean is a one-bit integer attribute, so it is tested first.
  if (auto boolAttr = dyn_cast<BoolAttr>(attr)) {
    json.value(boolAttr.getValue());
    return success();
  }
  if (auto stringAttr = dyn_cast<StringAttr>(attr)) {
    std::string storage;
    json.value(repairUTF8(stringAttr.getValue(), storage));
    return success();
  }
  if (auto intAttr = dyn_cast<IntegerAttr>(attr)) {
    const llvm::APInt &bits = intAttr.getValue();
    if (bits.getSignificantBits() <= 64) {
      json.value(bits.getSExtValue());
      return success();
    }
  } else if (auto floatAttr = dyn_cast<FloatAttr>(attr)) {
    // JSON has no spelling for infinities and NaNs.
    double number = floatAttr.getValueAsDouble();
    if (std::isfinite(number)) {
      json.value(number);
      return success();
    }
  }
  json.value(nullptr);
  return failure();
}

/// A dictionary or array whose entries are being written.
struct OpenContainer {
  ArrayRef<NamedAttribute> entries;
  ArrayRef<Attribute> elements;
  bool isObject;
  size_t next = 0;
};
} // namespace

LogicalResult korvi::convertAttributeToJSON(json::OStream &json, Attribute attr,
                                            Attribute *withoutJSONForm) {
  SmallVector<OpenContainer> open;
  // Opens a dictionary or array, or writes any other attribute.
  auto begin = [&](Attribute attr) -> LogicalResult {
    if (auto dict = dyn_cast<DictionaryAttr>(attr)) {
      json.objectBegin();
      open.push_back({dict.getValue(), {}, /*isObject=*/true});
      return success();
    }
    if (auto array = dyn_cast<ArrayAttr>(attr)) {
      json.arrayBegin();
      open.push_back({{}, array.getValue(), /*isObject=*/false});
      return success();
    }
    if (succeeded(writeLeaf(json, attr)))
      return success();
    if (withoutJSONForm)
      *withoutJSONForm = attr;
    return failure();
  };

  LogicalResult result = begin(attr);
  std::string keyStorage;
  while (succeeded(result) && !open.empty()) {
    OpenContainer &container = open.back();
    if (container.isObject) {
      if (container.next != 0)
        json.attributeEnd();
      if (container.next == container.entries.size()) {
        json.objectEnd();
        open.pop_back();
        continue;
      }
      NamedAttribute entry = container.entries[container.next++];
      json.attributeBegin(repairUTF8(entry.getName(), keyStorage));
      result = begin(entry.getValue());
      continue;
    }
    if (container.next == container.elements.size()) {
      json.arrayEnd();
      open.pop_back();
      continue;
    }
    result = begin(container.elements[container.next++]);
  }

  // After a failure every open object is inside an entry (the one that holds
  // the failed attribute or the next open container): close them all.
  for (const OpenContainer &container : llvm::reverse(open)) {
    if (container.isObject) {
      json.attributeEnd();
      json.objectEnd();
    } else {
      json.arrayEnd();
    }
  }
  return result;
}

//===----------------------------------------------------------------------===//
// JSON to attribute
//===----------------------------------------------------------------------===//

namespace {
/// Returns the document that `text` holds, if it holds one that is not a
/// number. Only text starting (after whitespace) with one of `{["tfn` can be
/// such a document, so other text is not handed to the parser at all.
std::optional<json::Value> parseEmbeddedDocument(llvm::StringRef text) {
  llvm::StringRef content = text.ltrim(" \t\n\r");
  if (content.empty() || !llvm::is_contained("{[\"tfn", content.front()))
    return std::nullopt;
  llvm::Expected<json::Value> document = parseJSONWithNestingLimit(text);
  if (!document) {
    llvm::consumeError(document.takeError());
    return std::nullopt;
  }
  if (document->kind() == json::Value::Number)
    return std::nullopt;
  return std::move(*document);
}

/// Returns `number` as an integer if its fractional part (as split by
/// `modf`) is zero and its integral part lies in [-2^63, 2^63).
std::optional<int64_t> getIntegralValue(double number) {
  double integral;
  if (std::modf(number, &integral) != 0.0 || !(integral >= -0x1p63) ||
      !(integral < 0x1p63))
    return std::nullopt;
  return static_cast<int64_t>(integral);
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
  // Non-negative integers, held as signed or unsigned 64-bit numbers.
  if (std::optional<uint64_t> unsignedValue = value.getAsUINT64()) {
    if (*unsignedValue < (uint64_t(1) << 63))
      return IntegerAttr::get(i64Type, static_cast<int64_t>(*unsignedValue));
    return FloatAttr::get(f64Type, static_cast<double>(*unsignedValue));
  }
  // Negative integers and doubles. Below zero `getAsInteger` applies exactly
  // the rule for doubles; from zero up it would accept 2^63, which does not
  // fit, so that range is checked here.
  double number = *value.getAsNumber();
  std::optional<int64_t> integer =
      number < 0 ? value.getAsInteger() : getIntegralValue(number);
  if (integer)
    return IntegerAttr::get(i64Type, *integer);
  return FloatAttr::get(f64Type, number);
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
