//===- JSONAttributeReader.cpp - Strict JSON text to attributes -----------===//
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
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/xxhash.h"

using namespace korvi;
using namespace korvi::detail;
using namespace mlir;
namespace json = llvm::json;

namespace {
/// A small direct-mapped cache of the attributes a reader built last, so that
/// keys and values a document repeats skip MLIR's uniquing tables. A lookup
/// there calls the attribute's comparison for every entry it probes, and once
/// a document has built a few million attributes each of those reads misses
/// the processor's caches; on 50 MB of small records, skipping them for
/// repeated keys and values took a sixth off the reading time. `Key` is
/// `int64_t` (for i64 integers) or `StringRef` (for strings); a slot holds a
/// key's hash and the attribute, whose own storage holds the key.
template <typename Key, typename AttrT> class RecentAttributes {
public:
  /// Returns the cached attribute for `key`, or the one `build` returns for
  /// it, which then takes the key's slot.
  template <typename BuildFn> AttrT get(Key key, BuildFn build) {
    uint64_t hash = hashKey(key);
    Slot &slot = slots[hash % kNumSlots];
    if (slot.attr && slot.hash == hash && getKey(slot.attr) == key)
      return slot.attr;
    slot = {hash, build(key)};
    return slot.attr;
  }

private:
  static constexpr size_t kNumSlots = 1024;
  struct Slot {
    uint64_t hash = 0;
    AttrT attr;
  };

  static uint64_t hashKey(int64_t key) {
    return (static_cast<uint64_t>(key) * 0x9e3779b97f4a7c15u) >> 32;
  }
  static uint64_t hashKey(llvm::StringRef key) {
    return llvm::xxh3_64bits(key);
  }
  static int64_t getKey(IntegerAttr attr) { return attr.getInt(); }
  static llvm::StringRef getKey(StringAttr attr) { return attr.getValue(); }

  std::unique_ptr<Slot[]> slots = std::make_unique<Slot[]>(kNumSlots);
};

/// Builds the attributes that `convertJSONToAttribute` builds.
class AttributeBuilder {
public:
  static constexpr bool kUnwrapsStrings = true;
  struct Mark {
    size_t values, keys, starts;
  };

  explicit AttributeBuilder(MLIRContext *context)
      : context(context), i64Type(IntegerType::get(context, 64)),
        f64Type(Float64Type::get(context)) {}

  void pushNull() { values.push_back(UnitAttr::get(context)); }
  void pushBool(bool value) { values.push_back(BoolAttr::get(context, value)); }
  void pushNumber(const JSONNumber &number) {
    if (number.kind != JSONNumber::Signed) {
      values.push_back(getNumberAttr(number, i64Type, f64Type));
      return;
    }
    values.push_back(recentIntegers.get(number.signedValue, [&](int64_t value) {
      return IntegerAttr::get(i64Type, value);
    }));
  }
  void pushString(llvm::StringRef text) { values.push_back(getString(text)); }
  void pushKey(llvm::StringRef key) { keys.push_back(getString(key)); }
  void beginArray() { starts.push_back({values.size(), keys.size()}); }
  void beginObject() { beginArray(); }
  void endArray() {
    size_t first = starts.pop_back_val().first;
    Attribute array =
        ArrayAttr::get(context, ArrayRef(values).drop_front(first));
    values.truncate(first);
    values.push_back(array);
  }
  void endObject();
  Mark getMark() const { return {values.size(), keys.size(), starts.size()}; }
  void rollback(Mark mark) {
    values.truncate(mark.values);
    keys.truncate(mark.keys);
    starts.truncate(mark.starts);
  }

  Attribute getResult() const { return values.back(); }

private:
  StringAttr getString(llvm::StringRef text) {
    return recentStrings.get(text, [&](llvm::StringRef text) {
      return StringAttr::get(context, text);
    });
  }

  MLIRContext *context;
  Type i64Type;
  Type f64Type;
  RecentAttributes<int64_t, IntegerAttr> recentIntegers;
  RecentAttributes<llvm::StringRef, StringAttr> recentStrings;
  SmallVector<Attribute> values;
  SmallVector<StringAttr> keys;
  /// For each open container, the sizes of `values` and `keys` at its start.
  SmallVector<std::pair<size_t, size_t>> starts;
  /// The members of the object being closed.
  SmallVector<NamedAttribute> members;
};

void AttributeBuilder::endObject() {
  auto [firstValue, firstKey] = starts.pop_back_val();
  members.clear();
  bool sortedAndUnique = true;
  for (size_t i = 0, e = keys.size() - firstKey; i != e; ++i) {
    members.emplace_back(keys[firstKey + i], values[firstValue + i]);
    if (i != 0 && sortedAndUnique)
      sortedAndUnique =
          members[i - 1].getName().getValue() < members[i].getName().getValue();
  }
  if (!sortedAndUnique) {
    // Sorted by name as `DictionaryAttr::get` sorts. (Not `llvm::stable_sort`:
    // with clang 22, libstdc++ 12's `std::stable_sort` warns of a deprecated
    // buffer API.)
    auto byName = [](NamedAttribute lhs, NamedAttribute rhs) {
      return lhs.getName().getValue() < rhs.getName().getValue();
    };
    auto sameName = [](NamedAttribute lhs, NamedAttribute rhs) {
      return lhs.getName() == rhs.getName();
    };
    llvm::sort(members, byName);
    if (llvm::adjacent_find(members, sameName) != members.end()) {
      // Of repeated keys, the last one in the text counts.
      members.clear();
      llvm::SmallDenseSet<StringAttr> seen;
      for (size_t i = keys.size() - firstKey; i-- != 0;)
        if (seen.insert(keys[firstKey + i]).second)
          members.emplace_back(keys[firstKey + i], values[firstValue + i]);
      llvm::sort(members, byName);
    }
  }
  Attribute object = members.empty()
                         ? DictionaryAttr::get(context)
                         : DictionaryAttr::getWithSorted(context, members);
  values.truncate(firstValue);
  keys.truncate(firstKey);
  values.push_back(object);
}

} // namespace

llvm::Expected<Attribute> korvi::parseJSONToAttribute(MLIRContext *context,
                                                      llvm::StringRef text) {
  AttributeBuilder builder(context);
  if (llvm::Error error =
          JSONReader<AttributeBuilder>(builder, /*strictNumbers=*/true)
              .read(text))
    return error;
  return builder.getResult();
}
