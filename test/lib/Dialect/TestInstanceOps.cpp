//===- TestInstanceOps.cpp - Modules and instances ------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "TestInstanceGraph.h"

using namespace mlir;
using namespace korvi::test;

// The instance name accessors that the interfaces ask for are the ones ODS
// generates for the "instanceName" attribute.

StringRef HWModuleOp::getModuleName() { return getSymName(); }

StringAttr HWModuleOp::getModuleNameAttr() { return getSymNameAttr(); }

SmallVector<StringRef, 1> InstanceOp::getReferencedModuleNames() {
  return {getModuleName()};
}

// Unwraps the symbol reference to its StringAttr, because readers of this array, such as the
// NodeNames class of the passes, cast each element to StringAttr.
ArrayAttr InstanceOp::getReferencedModuleNamesAttr() {
  return ArrayAttr::get(getContext(), getModuleNameAttr().getAttr());
}

// Yields one name per entry of the attribute, in its order; a module listed twice appears twice.
SmallVector<StringRef, 1> InstanceChoiceOp::getReferencedModuleNames() {
  return llvm::map_to_vector(
      getModuleNames().getAsRange<FlatSymbolRefAttr>(),
      [](FlatSymbolRefAttr name) { return name.getValue(); });
}

ArrayAttr InstanceChoiceOp::getReferencedModuleNamesAttr() {
  // The lambda spells out Attribute as its return type so that the vector has the element type
  // ArrayAttr::get takes.
  return ArrayAttr::get(
      getContext(),
      llvm::map_to_vector(
          getModuleNames().getAsRange<FlatSymbolRefAttr>(),
          [](FlatSymbolRefAttr name) -> Attribute { return name.getAttr(); }));
}

// The base constructor has to build the graph first, since noUses() means something only once the
// records exist. Nodes without a module get no root record, and neither do modules on an
// instantiation cycle, as each of those already has a use.
TestInstanceGraph::TestInstanceGraph(Operation *parent)
    : InstanceGraph(parent) {
  for (igraph::InstanceGraphNode &node : *this)
    if (node.getModule() && node.noUses())
      root.addInstance(igraph::InstanceOpInterface(), &node);
}

HWModuleOp korvi::test::createModule(OpBuilder &builder, StringRef name) {
  auto module = HWModuleOp::create(builder, builder.getUnknownLoc(), name);
  // Callers insert into the body through front(), which needs this block to exist.
  module.getBody().emplaceBlock();
  return module;
}

// With length 3, m0 instantiates m1, m1 instantiates m2, and m2 stays empty. Length 0 gives an
// empty design. Instances refer to their target by name, so m0 can mention m1 before the loop
// creates it.
OwningOpRef<mlir::ModuleOp> korvi::test::buildModuleChain(MLIRContext *context,
                                                          unsigned length) {
  OpBuilder builder(context);
  OwningOpRef<mlir::ModuleOp> design =
      mlir::ModuleOp::create(builder.getUnknownLoc());
  for (unsigned index = 0; index != length; ++index) {
    // The previous round left the builder inside that round's module, so it has to return to the
    // design's body.
    builder.setInsertionPointToEnd(design->getBody());
    HWModuleOp module = createModule(builder, "m" + std::to_string(index));
    if (index + 1 == length)
      continue;
    builder.setInsertionPointToEnd(&module.getBody().front());
    InstanceOp::create(builder, builder.getUnknownLoc(), "u",
                       "m" + std::to_string(index + 1));
  }
  return design;
}
