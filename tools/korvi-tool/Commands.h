//===- Commands.h - Subcommands of korvi-tool -------------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The declarations of korvi-tool's subcommands (Subcommand.h), each defined
// beside its entry point; korvi-tool.cpp lists them.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOL_COMMANDS_H
#define KORVI_TOOL_COMMANDS_H

#include "CommandLine.h"
#include "InputFile.h"
#include "Subcommand.h"

namespace korvi::tool {

// What each takes is in its declaration, which the help prints.

/// `options`: prints the canonical form of a lowering option string.
extern const Subcommand kOptionsSubcommand;
/// `pretty`: lays out a small token language within a margin.
extern const Subcommand kPrettySubcommand;
/// `npn`: prints a truth table's NPN canonical form, or a semi-canonical one.
extern const Subcommand kNPNSubcommand;
/// `isop`: prints an irredundant sum of products of a truth table.
extern const Subcommand kISOPSubcommand;
/// `properties`: prints a truth table's support, symmetries and unateness.
extern const Subcommand kPropertiesSubcommand;
/// `sat`: solves a DIMACS CNF formula.
extern const Subcommand kSATSubcommand;
/// `fvint`: evaluates constant SystemVerilog expressions over four-valued
/// literals.
extern const Subcommand kFVIntSubcommand;
/// `json-to-attr`: prints the attribute a JSON document converts to.
extern const Subcommand kJSONToAttrSubcommand;
/// `attr-to-json`: prints an attribute's JSON form.
extern const Subcommand kAttrToJSONSubcommand;

} // namespace korvi::tool

#endif // KORVI_TOOL_COMMANDS_H
