//===- main.cpp - A downstream user of the KORVI support library ----------===//
//
// Runs the library's simple canonicalizer over a small module and prints it
// after the version comment that generated files start with, proving that the
// installed headers and library, with the MLIR they bring, are usable from
// another project.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Passes.h"
#include "korvi/support/Version.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Pass/Pass.h"
#include "mlir/Pass/PassManager.h"
#include "llvm/Support/raw_ostream.h"

int main() {
  mlir::MLIRContext context;
  mlir::OwningOpRef<mlir::ModuleOp> module =
      mlir::parseSourceString<mlir::ModuleOp>("module @top {}", &context);
  if (!module)
    return 1;

  mlir::PassManager pm(&context);
  pm.addPass(korvi::createSimpleCanonicalizerPass());
  if (mlir::failed(pm.run(*module)))
    return 1;

  llvm::outs() << korvi::getKorviVersionComment();
  module->print(llvm::outs());
  llvm::outs() << "\n";
  return 0;
}
