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

/// `options TEXT`: prints the canonical option string of TEXT.
extern const Subcommand kOptionsSubcommand;
/// `pretty [--margin N] FILE`: lays out a small token language.
extern const Subcommand kPrettySubcommand;
/// `npn --inputs N [--outputs M] [--heuristic H] HEX`: prints the NPN
/// canonical form, or a semi-canonical one.
extern const Subcommand kNPNSubcommand;
/// `isop --inputs N [--dc HEX] [--pla] HEX`: prints an irredundant sum of
/// products.
extern const Subcommand kISOPSubcommand;
/// `properties --inputs N HEX`: prints a truth table's support, symmetries
/// and unateness.
extern const Subcommand kPropertiesSubcommand;
/// `sat [--assume LITS] [--solver S] [--conflicts N] FILE`: solves a DIMACS
/// CNF formula.
extern const Subcommand kSATSubcommand;
/// `fvint [--file FILE] [--radix bin|hex|dec] [EXPRESSION]`: evaluates
/// constant SystemVerilog expressions over four-valued literals.
extern const Subcommand kFVIntSubcommand;
/// `json-to-attr FILE`: prints the attribute a JSON document converts to.
extern const Subcommand kJSONToAttrSubcommand;
/// `attr-to-json [--file FILE] [ATTRIBUTE]`: prints an attribute's JSON form.
extern const Subcommand kAttrToJSONSubcommand;

} // namespace korvi::tool

#endif // KORVI_TOOL_COMMANDS_H
