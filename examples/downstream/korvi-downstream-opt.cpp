//===- korvi-downstream-opt.cpp - A downstream user of the library --------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// An mlir-opt style driver of a project that uses the installed KORVI support
// library: it registers the library's passes next to one of its own, which
// derives from the library's polymorphic SymbolCacheBase and finds its own
// class again through dynamic_cast. It is compiled with RTTI, the compiler's
// default, which the library leaves to its consumers.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Passes.h"
#include "korvi/support/SymbolCache.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/Pass/Pass.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "llvm/ADT/MapVector.h"
#include "llvm/Support/raw_ostream.h"

#include <memory>

#ifndef __GXX_RTTI
#error "this example shows a consumer built with RTTI"
#endif

namespace {
/// A symbol cache that keeps the definitions in the order they were added.
class OrderedSymbolCache : public korvi::SymbolCacheBase {
public:
  void addDefinition(mlir::StringAttr symbol, mlir::Operation *op) override {
    definitions.insert({symbol, op});
  }
  mlir::Operation *getDefinition(mlir::StringAttr symbol) const override {
    return definitions.lookup(symbol);
  }
  size_t getNumDefinitions() const override { return definitions.size(); }
  void clear() override { definitions.clear(); }

  /// The definitions, first added first.
  llvm::MapVector<mlir::StringAttr, mlir::Operation *> definitions;
};

/// Prints the symbols defined directly in the module, in IR order, with the
/// name of each defining operation.
struct PrintSymbolsPass
    : mlir::PassWrapper<PrintSymbolsPass, mlir::OperationPass<mlir::ModuleOp>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(PrintSymbolsPass)

  llvm::StringRef getArgument() const override {
    return "downstream-print-symbols";
  }
  llvm::StringRef getDescription() const override {
    return "Print the symbols defined directly in the module";
  }

  void runOnOperation() override {
    std::unique_ptr<korvi::SymbolCacheBase> cache =
        std::make_unique<OrderedSymbolCache>();
    cache->addDefinitions(getOperation());
    auto *ordered = dynamic_cast<OrderedSymbolCache *>(cache.get());
    if (!ordered) {
      getOperation().emitError("the symbol cache lost its dynamic type");
      return signalPassFailure();
    }
    for (const auto &[symbol, op] : ordered->definitions)
      llvm::outs() << "symbol @" << symbol.getValue() << ": " << op->getName()
                   << "\n";
  }
};
} // namespace

int main(int argc, char **argv) {
  korvi::registerPasses();
  mlir::PassRegistration<PrintSymbolsPass>();
  mlir::DialectRegistry registry;
  return mlir::asMainReturnCode(mlir::MlirOptMain(
      argc, argv, "A downstream driver of the KORVI support library\n",
      registry));
}
