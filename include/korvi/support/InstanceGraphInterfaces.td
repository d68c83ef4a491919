//===- InstanceGraphInterfaces.td - Module and instance ops -*- tablegen -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The op interfaces through which the instance graph of
// korvi/support/InstanceGraph.h sees a dialect's module and instance
// operations.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_INSTANCEGRAPHINTERFACES_TD
#define KORVI_SUPPORT_INSTANCEGRAPHINTERFACES_TD

include "mlir/IR/OpBase.td"

def ModuleOpInterface : OpInterface<"ModuleOpInterface"> {
  let cppNamespace = "::korvi::igraph";
  let description = [{
    A module-like operation: a named definition that instances refer to. Its
    name is the key of the module's node in the instance graph.
  }];

  let methods = [
    InterfaceMethod<"Returns the name of the module.",
      "::llvm::StringRef", "getModuleName">,
    InterfaceMethod<"Returns the name of the module as an attribute.",
      "::mlir::StringAttr", "getModuleNameAttr">,
  ];
}

def InstanceOpInterface : OpInterface<"InstanceOpInterface"> {
  let cppNamespace = "::korvi::igraph";
  let description = [{
    An instance-like operation: it instantiates one module, or stands for one
    of several modules and lists them all.
  }];

  let methods = [
    InterfaceMethod<"Returns the name of the instance.",
      "::llvm::StringRef", "getInstanceName">,
    InterfaceMethod<"Returns the name of the instance as an attribute.",
      "::mlir::StringAttr", "getInstanceNameAttr">,
    InterfaceMethod<[{
        Returns the names of the modules this instance may instantiate.
      }],
      "::llvm::SmallVector<::llvm::StringRef, 1>", "getReferencedModuleNames">,
    InterfaceMethod<[{
        Returns the names of the modules this instance may instantiate, as an
        array of string attributes in the instance's own order.
      }],
      "::mlir::ArrayAttr", "getReferencedModuleNamesAttr">,
  ];
}

#endif // KORVI_SUPPORT_INSTANCEGRAPHINTERFACES_TD
