//===- Commands.h - Subcommands of korvi-tool -------------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Each subcommand takes the arguments that follow its name and returns the
// process exit code. Each declares its arguments with an `ArgumentParser`.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOL_COMMANDS_H
#define KORVI_TOOL_COMMANDS_H

#include "CommandLine.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/StringRef.h"

namespace korvi::tool {

/// `options 'TEXT'`: prints the canonical option string of TEXT.
int runOptionsCommand(llvm::ArrayRef<llvm::StringRef> args);
/// `pretty [--margin N] FILE`: lays out a small token language.
int runPrettyCommand(llvm::ArrayRef<llvm::StringRef> args);
/// `npn HEX --inputs N [--outputs M]`: prints the NPN canonical form.
int runNPNCommand(llvm::ArrayRef<llvm::StringRef> args);
/// `isop HEX --inputs N [--pla]`: prints an irredundant sum of products.
int runISOPCommand(llvm::ArrayRef<llvm::StringRef> args);
/// `sat FILE|- [--assume LITS] [--solver S] [--conflicts N]`: solves a DIMACS
/// CNF formula.
int runSATCommand(llvm::ArrayRef<llvm::StringRef> args);
/// `fvint EXPRESSION|--file FILE [--radix bin|hex|dec]`: evaluates constant
/// SystemVerilog expressions over four-valued literals.
int runFVIntCommand(llvm::ArrayRef<llvm::StringRef> args);
/// `json-to-attr FILE`: prints the attribute a JSON document converts to.
int runJSONToAttrCommand(llvm::ArrayRef<llvm::StringRef> args);
/// `attr-to-json ATTRIBUTE|--file FILE`: prints an attribute's JSON form.
int runAttrToJSONCommand(llvm::ArrayRef<llvm::StringRef> args);

} // namespace korvi::tool

#endif // KORVI_TOOL_COMMANDS_H
