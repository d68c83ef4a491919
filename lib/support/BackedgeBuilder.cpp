//===- BackedgeBuilder.cpp - Backedges and the value mapper ---===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/BackedgeBuilder.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/PatternMatch.h"
#include "llvm/ADT/STLExtras.h"

using namespace mlir;
using namespace korvi;

//===----------------------------------------------------------------------===//
// Backedge
//===----------------------------------------------------------------------===//

Backedge::Backedge(Operation *op) : value(op->getResult(0)) {}

// Redirects every use of the value held so far, at first the placeholder's result, and then holds
// `newValue`. The order matters: once `value` is overwritten, the placeholder's uses can no longer
// be reached from here.
void Backedge::setValue(Value newValue) {
  if (value)
    value.replaceAllUsesWith(newValue);
  value = newValue;
  set = true;
}

//===----------------------------------------------------------------------===//
// BackedgeBuilder
//===----------------------------------------------------------------------===//

BackedgeBuilder::BackedgeBuilder(OpBuilder &builder, Location loc)
    : builder(builder), rewriter(nullptr), loc(loc) {}

BackedgeBuilder::BackedgeBuilder(PatternRewriter &rewriter, Location loc)
    : builder(rewriter), rewriter(&rewriter), loc(loc) {}

// The result is dropped, but errors for placeholders still in use are emitted. After `abandon` or
// an explicit `clearOrEmitError` the list is empty, so nothing is reported twice.
BackedgeBuilder::~BackedgeBuilder() { (void)clearOrEmitError(); }

Backedge BackedgeBuilder::get(Type type, LocationAttr optionalLoc) {
  Location placeholderLoc = optionalLoc ? Location(optionalLoc) : loc;
  // A cast without inputs can yield a value of whatever type is asked for, so it stands in until
  // the real value exists.
  Operation *placeholder = UnrealizedConversionCastOp::create(
      builder, placeholderLoc, type, ValueRange());
  edges.push_back(placeholder);
  return Backedge(placeholder);
}

// Only forgets the placeholders: they stay in the IR, neither erased nor reported.
void BackedgeBuilder::abandon() { edges.clear(); }

// Erases unused placeholders and reports the others, which stay in the IR because an operation
// with uses must not be erased. With three placeholders of which one is used, two are erased, one
// error is emitted and the result is false.
bool BackedgeBuilder::clearOrEmitError() {
  unsigned numInUse = 0;
  for (Operation *placeholder : edges) {
    if (placeholder->use_empty()) {
      // A pattern rewriter has to be told of erasures, so they go through it when there is one.
      if (rewriter)
        rewriter->eraseOp(placeholder);
      else
        placeholder->erase();
      continue;
    }
    InFlightDiagnostic error = placeholder->emitError("backedge of type ")
                               << placeholder->getResult(0).getType()
                               << " still in use";
    for (OpOperand &use : placeholder->getUses())
      error.attachNote(use.getOwner()->getLoc())
          << "used by " << *use.getOwner();
    ++numInUse;
  }
  // Some of these pointers now dangle. Clearing them also makes a second call return true, even
  // after a failure.
  edges.clear();
  if (numInUse == 0)
    return true;
  // "backedges" even for one: the remark is matched word for word.
  emitRemark(loc, "abandoned ") << numInUse << " backedges";
  return false;
}

//===----------------------------------------------------------------------===//
// ValueMapper
//===----------------------------------------------------------------------===//

Value ValueMapper::get(Value from, TypeConverter typeConverter) {
  auto entry = mapping.find(from);
  if (entry == mapping.end()) {
    // Create the placeholder before inserting, so that a callback that looks
    // up other values cannot invalidate the entry.
    Backedge backedge = backedgeBuilder->get(typeConverter(from.getType()));
    // If the callback has mapped `from` meanwhile, `try_emplace` keeps that entry, and the new
    // placeholder stays unused until `clearOrEmitError` erases it.
    entry = mapping.try_emplace(from, backedge).first;
  }
  if (auto *backedge = std::get_if<Backedge>(&entry->second))
    return *backedge;
  return std::get<Value>(entry->second);
}

SmallVector<Value> ValueMapper::get(ValueRange from,
                                    TypeConverter typeConverter) {
  // A value that occurs twice in `from` gets one backedge, since the second lookup finds the first
  // one's entry.
  return llvm::map_to_vector(
      from, [&](Value value) { return get(value, typeConverter); });
}

void ValueMapper::set(Value from, Value to, bool /*replace*/) {
  auto [entry, inserted] = mapping.try_emplace(from, to);
  if (inserted)
    return;
  // `get` handed out a placeholder before the value was known, so its users are moved to `to`
  // before the entry becomes a plain value.
  if (auto *backedge = std::get_if<Backedge>(&entry->second))
    backedge->setValue(to);
  entry->second = to;
}

// Pairs the ranges by position and stops at the end of the shorter one.
void ValueMapper::set(ValueRange from, ValueRange to, bool replace) {
  for (auto [oldValue, newValue] : llvm::zip(from, to))
    set(oldValue, newValue, replace);
}
