//===- korvi-tool.cpp - Command line for the library's value services -----===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `korvi-tool <subcommand> [arguments]` runs one of the library's value-level
// services (options strings, truth tables, SAT, JSON) on its arguments.
//
//===----------------------------------------------------------------------===//

#include "Commands.h"
#include "StandardStreams.h"
#include "korvi/support/Version.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/Format.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/raw_ostream.h"

using namespace korvi::tool;

namespace {
/// A subcommand: its name, its synopsis and description for `--help`, and its
/// entry point.
struct Subcommand {
  llvm::StringLiteral name;
  llvm::StringLiteral synopsis;
  llvm::StringLiteral description;
  int (*run)(llvm::ArrayRef<llvm::StringRef> args);
};

int runVersionCommand(llvm::ArrayRef<llvm::StringRef> args) {
  ArgumentParser parser("version", "Prints the version text.");
  if (std::optional<int> exitCode = parser.parse(args))
    return *exitCode;
  llvm::outs() << korvi::getKorviVersion() << "\n";
  return 0;
}

/// The subcommands, in the order `--help` lists them.
constexpr Subcommand kSubcommands[] = {
    {"version", "version", "print the version text", runVersionCommand},
    {"options", "options 'TEXT'", "print the canonical lowering options",
     runOptionsCommand},
    {"pretty", "pretty [--margin N] FILE",
     "lay out bracketed tokens within a margin", runPrettyCommand},
    {"npn", "npn HEX --inputs N [--outputs M]",
     "print a truth table's NPN canonical form", runNPNCommand},
    {"isop", "isop HEX --inputs N [--pla]",
     "print a truth table's irredundant SOP", runISOPCommand},
    {"sat", "sat FILE|- [--assume LITS]", "solve a DIMACS CNF formula",
     runSATCommand},
    {"fvint", "fvint EXPRESSION|--file FILE",
     "evaluate a four-valued constant expression", runFVIntCommand},
    {"json-to-attr", "json-to-attr FILE",
     "print the attribute of a JSON document", runJSONToAttrCommand},
    {"attr-to-json", "attr-to-json ATTRIBUTE|--file FILE",
     "print the JSON form of an attribute", runAttrToJSONCommand},
};

void printHelp(llvm::raw_ostream &os) {
  os << "OVERVIEW: value-level services of the KORVI support library\n\n"
        "USAGE: korvi-tool <subcommand> [arguments]\n"
        "       korvi-tool <subcommand> --help\n"
        "       korvi-tool --version | --help\n\n"
        "SUBCOMMANDS:\n";
  size_t width = 0;
  for (const Subcommand &command : kSubcommands)
    width = std::max(width, command.synopsis.size());
  for (const Subcommand &command : kSubcommands)
    os << "  " << llvm::left_justify(command.synopsis, width) << "  "
       << command.description << "\n";
}

/// Reports a usage error of the tool itself and returns its exit code.
int reportToolUsageError(const llvm::Twine &message) {
  reportError(message);
  llvm::errs() << "Run 'korvi-tool --help' for usage.\n";
  return kUsageErrorExitCode;
}
} // namespace

int main(int argc, char **argv) {
  if (!korvi::reserveStandardStreams())
    return kDataErrorExitCode;
  llvm::InitLLVM initLLVM(argc, argv);
  if (argc < 2)
    return reportToolUsageError("no subcommand given");

  llvm::StringRef name = argv[1];
  llvm::SmallVector<llvm::StringRef> args(argv + 2, argv + argc);
  if (name == "--version")
    name = "version";
  if (name == "--help" || name == "-h" || name == "help") {
    printHelp(llvm::outs());
    return 0;
  }

  const Subcommand *command =
      llvm::find_if(kSubcommands, [&](const Subcommand &candidate) {
        return candidate.name == name;
      });
  if (command == std::end(kSubcommands))
    return reportToolUsageError("unknown subcommand '" + name + "'");
  return command->run(args);
}
