//===- TestMiscOps.td - Symbols, procedural regions, folding -*- tablegen -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

include "korvi/support/ProceduralRegion.td"
include "mlir/IR/SymbolInterfaces.td"
include "mlir/Interfaces/SideEffectInterfaces.td"

//===----------------------------------------------------------------------===//
// Procedural regions
//===----------------------------------------------------------------------===//

class Test_RegionOp<string mnemonic, list<Trait> traits = []>
    : Test_Op<mnemonic, !listconcat(traits, [NoTerminator])> {
  let regions = (region AnyRegion:$body);
  let assemblyFormat = "attr-dict-with-keyword $body";
}

def Test_ProceduralOp : Test_RegionOp<"procedural", [ProceduralRegion]> {
  let summary = "A region holding procedural code";
}

def Test_NonProceduralOp
    : Test_RegionOp<"non_procedural", [NonProceduralRegion]> {
  let summary = "A region holding non-procedural code";
}

def Test_BothProceduralOp
    : Test_RegionOp<"both_procedural", [ProceduralRegion,
                                        NonProceduralRegion]> {
  let summary = "A region carrying both procedural traits";
}

def Test_PlainRegionOp : Test_RegionOp<"plain_region"> {
  let summary = "A region carrying neither procedural trait";
}

def Test_RequiresProceduralOp : Test_Op<"requires_procedural"> {
  let summary = "Legal only outside non-procedural regions";
  let assemblyFormat = "attr-dict";
  let hasVerifier = 1;
}

def Test_ForbidsProceduralOp : Test_Op<"forbids_procedural"> {
  let summary = "Legal only outside procedural regions";
  let assemblyFormat = "attr-dict";
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Symbols
//===----------------------------------------------------------------------===//

def Test_SymbolOp : Test_Op<"symbol", [Symbol]> {
  let summary = "A symbol definition";
  let arguments = (ins SymbolNameAttr:$sym_name);
  let assemblyFormat = "$sym_name attr-dict";
}

//===----------------------------------------------------------------------===//
// Values and folding
//===----------------------------------------------------------------------===//

def Test_SourceOp : Test_Op<"source"> {
  let summary = "Produces an opaque value";
  let results = (outs AnyType:$result);
  let assemblyFormat = "attr-dict `:` type($result)";
}

def Test_CopyOp : Test_Op<"copy", [Pure, AllTypesMatch<["input", "result"]>]> {
  let summary = "Copies its operand; folds to it";
  let arguments = (ins AnyType:$input);
  let results = (outs AnyType:$result);
  let assemblyFormat = "$input attr-dict `:` type($result)";
  let hasFolder = 1;
}

def Test_SinkOp : Test_Op<"sink"> {
  let summary = "Uses a value; never removed";
  let arguments = (ins AnyType:$input);
  let assemblyFormat = "$input attr-dict `:` type($input)";
}
