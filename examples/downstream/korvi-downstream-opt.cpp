//===- korvi-downstream-opt.cpp - A downstream user of the library --------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// An mlir-opt style driver of a project that uses the installed KORVI support
// library: it registers the library's passes and the project's dialect, whose
// module and instance operations implement the library's instance graph
// interfaces, next to two passes of its own. One prints the hierarchy of the
// dialect's modules through the library's instance graph; the other derives
// from the library's polymorphic SymbolCacheBase. It is compiled with
// RTTI exactly when the library has it (KORVI_HAVE_RTTI in the package, passed
// in by the build), and then finds its own class again through dynamic_cast.
//
//===----------------------------------------------------------------------===//

#include "DownstreamDialect.h"

#include "korvi/support/InstanceGraph.h"
#include "korvi/support/Passes.h"
#include "korvi/support/SymbolCache.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/Pass/Pass.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "llvm/ADT/MapVector.h"
#include "llvm/Support/raw_ostream.h"

#include <memory>

#if defined(__GXX_RTTI) != PACKAGE_HAVE_RTTI
#error "built with RTTI where the library has none, or the other way round"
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
#if PACKAGE_HAVE_RTTI
    auto *ordered = dynamic_cast<OrderedSymbolCache *>(cache.get());
#else
    auto *ordered = static_cast<OrderedSymbolCache *>(cache.get());
#endif
    if (!ordered) {
      getOperation().emitError("the symbol cache lost its dynamic type");
      return signalPassFailure();
    }
    for (const auto &[symbol, op] : ordered->definitions)
      llvm::outs() << "symbol @" << symbol.getValue() << ": " << op->getName()
                   << "\n";
  }
};

/// Prints the top-level modules of the design, then every module with its
/// instance paths below each top-level module, in the graph's node order.
struct PrintHierarchyPass
    : mlir::PassWrapper<PrintHierarchyPass,
                        mlir::OperationPass<mlir::ModuleOp>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(PrintHierarchyPass)

  llvm::StringRef getArgument() const override {
    return "downstream-print-hierarchy";
  }
  llvm::StringRef getDescription() const override {
    return "Print the module hierarchy through the KORVI instance graph";
  }

  void runOnOperation() override {
    using namespace korvi::igraph;
    InstanceGraph graph(getOperation());
    mlir::FailureOr<llvm::ArrayRef<InstanceGraphNode *>> topLevel =
        graph.getInferredTopLevelNodes();
    if (mlir::failed(topLevel))
      return signalPassFailure();
    llvm::outs() << "top-level:";
    for (InstanceGraphNode *top : *topLevel)
      llvm::outs() << " " << top->getModule().getModuleName();
    llvm::outs() << "\n";

    InstancePathCache paths(graph);
    for (InstanceGraphNode &node : graph) {
      ModuleOpInterface module = node.getModule();
      if (!module)
        continue; // A module that is instantiated but not defined.
      llvm::outs() << module.getModuleName() << ":";
      for (InstanceGraphNode *top : *topLevel) {
        for (InstancePath path : paths.getRelativePaths(module, top)) {
          llvm::outs() << " ";
          path.print(llvm::outs());
        }
      }
      llvm::outs() << "\n";
    }
  }
};
} // namespace

int main(int argc, char **argv) {
  korvi::registerPasses();
  mlir::PassRegistration<PrintSymbolsPass>();
  mlir::PassRegistration<PrintHierarchyPass>();
  mlir::DialectRegistry registry;
  registry.insert<downstream::DownstreamDialect>();
  return mlir::asMainReturnCode(mlir::MlirOptMain(
      argc, argv, "A downstream driver of the KORVI support library\n",
      registry));
}
