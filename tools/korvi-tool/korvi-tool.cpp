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
#include "ToolVersion.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/raw_ostream.h"

using namespace korvi::tool;

namespace {
int runVersionCommand(SubcommandInvocation &invocation) {
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;
  printToolVersion(invocation.getOutput());
  return 0;
}

const Subcommand kVersionSubcommand = {
    "version", "print the version text and the SAT backends built in",
    "Prints the version text and the SAT backends built in.",
    runVersionCommand};

/// The subcommands, in the order the help lists them.
const Subcommand *const kSubcommands[] = {
    &kVersionSubcommand,    &kOptionsSubcommand, &kPrettySubcommand,
    &kNPNSubcommand,        &kISOPSubcommand,    &kPropertiesSubcommand,
    &kSATSubcommand,        &kFVIntSubcommand,   &kJSONToAttrSubcommand,
    &kAttrToJSONSubcommand,
};

void printHelp(llvm::raw_ostream &os) {
  os << "OVERVIEW: value-level services of the KORVI support library\n\n"
        "USAGE: korvi-tool <subcommand> [arguments]\n"
        "       korvi-tool <subcommand> --help\n"
        "       korvi-tool help <subcommand>\n"
        "       korvi-tool --version | --help\n\n"
        "SUBCOMMANDS:\n";
  for (const Subcommand *command : kSubcommands) {
    os << "  ";
    printSubcommandSynopsis(*command, os, /*indent=*/2);
    os << "\n      " << command->summary << "\n";
  }
  os << "\nEvery subcommand takes -o FILE to write its result to FILE instead "
        "of standard\noutput; the file is kept only when the subcommand "
        "succeeds.\n";
}

/// Reports a usage error of the tool itself and returns its exit code.
int reportToolUsageError(const llvm::Twine &message) {
  reportError(message);
  llvm::errs() << "Run 'korvi-tool --help' for usage.\n";
  return kUsageErrorExitCode;
}

/// Returns the subcommand called `name`, or reports that there is none (with
/// the nearest name) and returns null.
const Subcommand *findSubcommand(llvm::StringRef name) {
  llvm::SmallVector<llvm::StringRef> names;
  for (const Subcommand *command : kSubcommands) {
    if (command->name == name)
      return command;
    names.push_back(command->name);
  }
  llvm::StringRef nearest = findNearestName(name, names);
  if (nearest.empty())
    reportToolUsageError("unknown subcommand '" + name + "'");
  else
    reportToolUsageError("unknown subcommand '" + name + "'; did you mean '" +
                         nearest + "'?");
  return nullptr;
}
} // namespace

int main(int argc, char **argv) {
  if (!reserveStandardStreams())
    return kDataErrorExitCode;
  llvm::InitLLVM initLLVM(argc, argv);
  if (argc < 2)
    return reportToolUsageError("no subcommand given");

  llvm::StringRef name = argv[1];
  llvm::SmallVector<llvm::StringRef> args(argv + 2, argv + argc);
  if (name == "--version")
    name = "version";
  if (name == "--help" || name == "-h") {
    printHelp(llvm::outs());
    return 0;
  }
  if (name == "help") {
    if (args.empty()) {
      printHelp(llvm::outs());
      return 0;
    }
    if (args.size() > 1)
      return reportToolUsageError("'help': unexpected argument '" + args[1] +
                                  "'");
    const Subcommand *command = findSubcommand(args[0]);
    if (!command)
      return kUsageErrorExitCode;
    printSubcommandHelp(*command, llvm::outs());
    return 0;
  }

  const Subcommand *command = findSubcommand(name);
  if (!command)
    return kUsageErrorExitCode;
  return runSubcommand(*command, args);
}
