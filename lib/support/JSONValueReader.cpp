//===- JSONValueReader.cpp - Strict JSON text to JSON values --------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "JSONReader.h"

#include "korvi/support/JSON.h"

#include "llvm/Support/raw_ostream.h"

using namespace korvi;
using namespace korvi::detail;
using namespace mlir;
namespace json = llvm::json;

// Turns JSON text into llvm::json::Value trees and formats the errors of a failed parse. A
// JSONReader drives a JSONValueBuilder, which keeps finished values and pending object keys on two
// stacks. Closing a container folds the entries above its recorded start into one value, so a
// successful read leaves the result on top for takeValue.
char JSONParseError::ID;

void JSONParseError::log(llvm::raw_ostream &os) const {
  os << "[" << line << ":" << column << ", byte=" << getOffset()
     << "]: " << getMessage();
}

namespace {
/// Builds `llvm::json::Value`s.
class JSONValueBuilder {
public:
  static constexpr bool kUnwrapsStrings = false;
  struct Mark {};

  void pushNull() { values.emplace_back(nullptr); }
  void pushBool(bool value) { values.emplace_back(value); }
  void pushNumber(const JSONNumber &number) {
    switch (number.kind) {
    case JSONNumber::Signed:
      values.emplace_back(number.signedValue);
      return;
    case JSONNumber::Unsigned:
      values.emplace_back(number.unsignedValue);
      return;
    case JSONNumber::Double:
      values.emplace_back(number.doubleValue);
      return;
    }
  }
  // Copies the text, so the value does not depend on the reader's buffer.
  void pushString(llvm::StringRef text) { values.emplace_back(text.str()); }
  void pushKey(llvm::StringRef key) { keys.push_back(key.str()); }
  void beginArray() { starts.push_back({values.size(), keys.size()}); }
  void beginObject() { beginArray(); }
  // In `[1,[2,3]]` the inner array starts at 1, so closing it replaces 2 and 3 by one value and
  // leaves two entries for the outer close.
  void endArray() {
    size_t first = starts.pop_back_val().first;
    json::Array array;
    array.reserve(values.size() - first);
    for (json::Value &value : llvm::drop_begin(values, first))
      array.push_back(std::move(value));
    // The moved-from elements must go before the push, so that the array lands at index `first`,
    // as one element of its parent.
    values.erase(values.begin() + first, values.end());
    values.emplace_back(std::move(array));
  }
  // Pairs key i with value i counted from the recorded starts, which needs exactly one value per
  // key. Nested containers have already collapsed to one value and removed their own keys.
  void endObject() {
    auto [firstValue, firstKey] = starts.pop_back_val();
    json::Object object;
    // Of repeated keys, the last one counts.
    for (size_t i = 0, e = keys.size() - firstKey; i != e; ++i)
      object[json::ObjectKey(std::move(keys[firstKey + i]))] =
          std::move(values[firstValue + i]);
    values.erase(values.begin() + firstValue, values.end());
    keys.erase(keys.begin() + firstKey, keys.end());
    values.emplace_back(std::move(object));
  }
  Mark getMark() const { return {}; }
  // Undoes nothing: a Mark carries no state, so values pushed since stay.
  void rollback(Mark) {}

  // Needs a non-empty stack, so call it only after a successful read.
  json::Value takeValue() { return std::move(values.back()); }

private:
  std::vector<json::Value> values;
  std::vector<std::string> keys;
  /// For each open container, the sizes of `values` and `keys` at its start.
  SmallVector<std::pair<size_t, size_t>> starts;
};
} // namespace

llvm::Expected<json::Value> korvi::detail::readJSONValue(llvm::StringRef text,
                                                         bool strictNumbers) {
  JSONValueBuilder builder;
  if (llvm::Error error =
          JSONReader<JSONValueBuilder>(builder, strictNumbers).read(text))
    return error;
  return builder.takeValue();
}

llvm::Expected<json::Value>
korvi::parseJSONWithNestingLimit(llvm::StringRef text) {
  return readJSONValue(text, /*strictNumbers=*/true);
}
