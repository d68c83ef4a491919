//===- DownstreamDialect.cpp - A downstream dialect of modules ------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "DownstreamDialect.h"

using namespace mlir;
using namespace downstream;

#include "DownstreamDialect.cpp.inc"

void DownstreamDialect::initialize() {
  addOperations<
#define GET_OP_LIST
#include "DownstreamOps.cpp.inc"
      >();
}

#define GET_OP_CLASSES
#include "DownstreamOps.cpp.inc"

StringRef HWModuleOp::getModuleName() { return getSymName(); }

StringAttr HWModuleOp::getModuleNameAttr() { return getSymNameAttr(); }

SmallVector<StringRef, 1> InstanceOp::getReferencedModuleNames() {
  return {getModuleName()};
}

ArrayAttr InstanceOp::getReferencedModuleNamesAttr() {
  return ArrayAttr::get(getContext(), getModuleNameAttr().getAttr());
}
