//===- DownstreamOps.td - A downstream dialect of modules --*- tablegen -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// A dialect of the downstream project whose module and instance operations
// implement the KORVI support library's instance graph interfaces, found
// through the package's KORVI_TABLEGEN_INCLUDE_DIR.
//
//===----------------------------------------------------------------------===//

#ifndef DOWNSTREAM_OPS_TD
#define DOWNSTREAM_OPS_TD

include "korvi/support/InstanceGraphInterfaces.td"
include "mlir/IR/OpBase.td"
include "mlir/IR/SymbolInterfaces.td"

def Downstream_Dialect : Dialect {
  let name = "downstream";
  let summary = "Modules and instances of a downstream project";
  let cppNamespace = "::downstream";
}

class Downstream_Op<string mnemonic, list<Trait> traits = []>
    : Op<Downstream_Dialect, mnemonic, traits>;

def Downstream_HWModuleOp : Downstream_Op<"module", [Symbol, NoTerminator,
    DeclareOpInterfaceMethods<ModuleOpInterface>]> {
  let summary = "A module that instances refer to by name";
  let arguments = (ins SymbolNameAttr:$sym_name);
  let regions = (region AnyRegion:$body);
  let assemblyFormat = "$sym_name attr-dict-with-keyword $body";
}

def Downstream_InstanceOp : Downstream_Op<"instance", [
    DeclareOpInterfaceMethods<InstanceOpInterface>]> {
  let summary = "An instance of a module";
  let arguments = (ins StrAttr:$instanceName, FlatSymbolRefAttr:$moduleName);
  let assemblyFormat = "$instanceName $moduleName attr-dict";
}

#endif // DOWNSTREAM_OPS_TD
