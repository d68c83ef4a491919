//===- TestSyntaxOps.td - Ops using the custom directives --*- tablegen -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

include "mlir/IR/OpAsmInterface.td"
include "mlir/Interfaces/InferTypeOpInterface.td"

// Names its result after its "name" attribute, as hardware dialects do.
def NamedResult : DeclareOpInterfaceMethods<OpAsmOpInterface,
                                            ["getAsmResultNames"]>;

def Test_KeywordNamedOp : Test_Op<"keyword_named", [NamedResult]> {
  let summary = "A value whose implicit name is written as `name \"...\"`";
  let arguments = (ins StrAttr:$name);
  let results = (outs AnyType:$result);
  let assemblyFormat =
      "``custom<ImplicitSSAName>($name) attr-dict `:` type($result)";
}

def Test_DictNamedOp : Test_Op<"dict_named", [NamedResult]> {
  let summary = "A value whose implicit name lives in its attribute dictionary";
  let arguments = (ins Variadic<AnyType>:$inputs);
  let results = (outs Variadic<AnyType>:$results);
  let assemblyFormat =
      [{
    $inputs ``custom<ImplicitSSAName>(attr-dict) `:`
    functional-type($inputs, $results)
  }];
}

def Test_BinaryOp : Test_Op<"binary"> {
  let summary = "A binary operation whose second type may be left out";
  let arguments = (ins AnyType:$lhs, AnyType:$rhs);
  let results = (outs AnyType:$result);
  let assemblyFormat = [{
    $lhs `,` $rhs attr-dict `:`
    custom<OptionalBinaryOpTypes>(type($lhs), type($rhs)) `->` type($result)
  }];
}

def Test_KeywordBoolOp : Test_Op<"keyword_bool"> {
  let summary = "A boolean attribute written as `on` or `off`";
  let arguments = (ins BoolAttr:$enabled);
  let assemblyFormat =
      "custom<KeywordBool>($enabled, \"\\\"on\\\"\", \"\\\"off\\\"\") attr-dict";
}

def Test_InvertibleAndOp : Test_Op<"and_inv", [SameOperandsAndResultType]> {
  let summary = "A conjunction whose operands may each be inverted";
  let arguments = (ins Variadic<AnyType>:$inputs, DenseBoolArrayAttr:$inverted);
  let results = (outs AnyType:$result);
  let assemblyFormat = [{
    custom<VariadicInvertibleOperands>($inputs, type($result), $inverted,
                                       attr-dict)
  }];
  let hasVerifier = 1;
}

def Test_InitializedRegionOp
    : Test_Op<"initialized_region", [
        SingleBlock, NoTerminator,
        DeclareOpInterfaceMethods<OpAsmOpInterface,
                                  ["getAsmBlockArgumentNames"]>]> {
  let summary = "A region whose entry arguments are initialised from operands";
  let arguments = (ins Variadic<AnyType>:$inits, StrArrayAttr:$argNames);
  let regions = (region SizedRegion<1>:$body);
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
}
