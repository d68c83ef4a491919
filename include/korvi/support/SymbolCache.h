//===- SymbolCache.h - Base of symbol caches --------------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `SymbolCacheBase` fixes how a symbol cache is filled from the IR and leaves
// the storage to derived classes.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_SYMBOLCACHE_H
#define KORVI_SUPPORT_SYMBOLCACHE_H

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/Operation.h"

namespace korvi {

/// The abstract base of caches that map a symbol name to the operation that
/// defines it.
class SymbolCacheBase {
public:
  virtual ~SymbolCacheBase();

  /// Records that `symbol` is defined by `op`. What a second definition of the
  /// same name does is up to the derived cache.
  virtual void addDefinition(mlir::StringAttr symbol, mlir::Operation *op) = 0;

  /// Returns the operation recorded for `symbol`, or null if there is none.
  virtual mlir::Operation *getDefinition(mlir::StringAttr symbol) const = 0;

  /// Returns the number of symbols in the cache.
  virtual size_t getNumDefinitions() const = 0;

  /// Forgets every definition.
  virtual void clear() = 0;

  /// Enters every symbol defined directly in the regions of `top` (not nested
  /// deeper) through `addDefinition`, in IR order. Operations that implement
  /// `mlir::SymbolOpInterface` but carry no "sym_name" are skipped.
  void addDefinitions(mlir::Operation *top);
};

} // namespace korvi

#endif // KORVI_SUPPORT_SYMBOLCACHE_H
