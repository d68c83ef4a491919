//===- AttributeToJSON.cpp - Attributes written as JSON -------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/JSON.h"

#include "mlir/IR/BuiltinAttributes.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/raw_ostream.h"

using namespace korvi;
using namespace mlir;
namespace json = llvm::json;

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

/// Writes `attr` as `convertAttributeToJSON` does; on failure, sets
/// `withoutJSONForm` (if given) to the attribute that has no JSON form.
LogicalResult writeJSON(json::OStream &json, Attribute attr,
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
} // namespace

LogicalResult korvi::convertAttributeToJSON(json::OStream &json,
                                            Attribute attr) {
  return writeJSON(json, attr, /*withoutJSONForm=*/nullptr);
}

Attribute korvi::findAttributeWithoutJSONForm(Attribute attr) {
  llvm::raw_null_ostream discard;
  json::OStream json(discard);
  Attribute withoutJSONForm;
  (void)writeJSON(json, attr, &withoutJSONForm);
  return withoutJSONForm;
}
