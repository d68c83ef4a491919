//===- TestInstanceOps.td - Modules and instances ----------*- tablegen -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

include "korvi/support/InstanceGraphInterfaces.td"
include "mlir/IR/SymbolInterfaces.td"

def Test_HWModuleOp : Test_Op<"module", [Symbol, NoTerminator,
    DeclareOpInterfaceMethods<ModuleOpInterface>]> {
  let summary = "A module of an instance hierarchy";
  let arguments = (ins SymbolNameAttr:$sym_name);
  let regions = (region AnyRegion:$body);
  let assemblyFormat = "$sym_name attr-dict-with-keyword $body";
}

def Test_InstanceOp : Test_Op<"instance", [
    DeclareOpInterfaceMethods<InstanceOpInterface>]> {
  let summary = "An instance of one module";
  let arguments = (ins StrAttr:$instanceName, FlatSymbolRefAttr:$moduleName);
  let assemblyFormat = "$instanceName $moduleName attr-dict";
}

def Test_InstanceChoiceOp : Test_Op<"instance_choice", [
    DeclareOpInterfaceMethods<InstanceOpInterface>]> {
  let summary = "An instance that stands for one of several modules";
  let arguments = (ins StrAttr:$instanceName,
                       FlatSymbolRefArrayAttr:$moduleNames);
  let assemblyFormat = "$instanceName $moduleNames attr-dict";
}

def Test_CondOp : Test_Op<"cond", [NoTerminator]> {
  let summary = "Two nested regions, either of which may hold instances";
  let regions = (region AnyRegion:$thenRegion, AnyRegion:$elseRegion);
  let assemblyFormat = "$thenRegion `else` $elseRegion attr-dict";
}
