//===- SymbolCache.cpp - Base of symbol caches ----------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/SymbolCache.h"

#include "mlir/IR/SymbolTable.h"

using namespace korvi;

SymbolCacheBase::~SymbolCacheBase() = default;

namespace {
/// Returns true if `op` carries a "sym_name" attribute: the inherent one when
/// the operation keeps it in its properties, its attribute dictionary
/// otherwise.
bool hasSymbolName(mlir::Operation *op) {
  llvm::StringRef name = mlir::SymbolTable::getSymbolAttrName();
  if (op->getPropertiesStorageSize())
    if (std::optional<mlir::Attribute> inherent = op->getInherentAttr(name))
      return static_cast<bool>(*inherent);
  return static_cast<bool>(op->getDiscardableAttr(name));
}
} // namespace

void SymbolCacheBase::addDefinitions(mlir::Operation *top) {
  for (mlir::Region &region : top->getRegions())
    for (mlir::Block &block : region)
      for (mlir::Operation &op : block) {
        auto symbol = llvm::dyn_cast<mlir::SymbolOpInterface>(&op);
        if (!symbol || !hasSymbolName(&op))
          continue;
        addDefinition(symbol.getNameAttr(), &op);
      }
}
