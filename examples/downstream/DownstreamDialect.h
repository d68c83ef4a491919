//===- DownstreamDialect.h - A downstream dialect of modules ----*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The downstream dialect's module and instance operations, which the KORVI
// instance graph sees through ModuleOpInterface and InstanceOpInterface.
//
//===----------------------------------------------------------------------===//

#ifndef DOWNSTREAM_DIALECT_H
#define DOWNSTREAM_DIALECT_H

#include "korvi/support/InstanceGraph.h"

#include "mlir/Bytecode/BytecodeOpInterface.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/Dialect.h"
#include "mlir/IR/OpDefinition.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/SymbolTable.h"

#include "DownstreamDialect.h.inc"

#define GET_OP_CLASSES
#include "DownstreamOps.h.inc"

#endif // DOWNSTREAM_DIALECT_H
