//===- Subcommand.h - Declaring korvi-tool subcommands ----------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// A subcommand is declared once, as a `Subcommand`: its name, its summary,
// its description and its entry point, which declares its arguments. The
// tool's help, `korvi-tool help SUBCOMMAND` and `SUBCOMMAND --help` are all
// printed from that declaration.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOLS_SUBCOMMAND_H
#define KORVI_TOOLS_SUBCOMMAND_H

#include "CommandLine.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/ToolOutputFile.h"
#include "llvm/Support/raw_ostream.h"

#include <memory>
#include <optional>

namespace korvi::tool {

class SubcommandInvocation;

/// A subcommand of korvi-tool.
///
/// The entry point declares every argument on the invocation's parser, then
/// calls `SubcommandInvocation::parseArguments` before it does anything else,
/// returns at once with the exit code that gives, if any, and otherwise runs
/// and returns its own: `kDataErrorExitCode` or `kUsageErrorExitCode` when it
/// fails, anything else (0, or the SAT answers 10 and 20) when it has written
/// its result.
struct Subcommand {
  /// The name that selects the subcommand.
  llvm::StringLiteral name;
  /// What it does, in a few words, for the tool's list of subcommands.
  llvm::StringLiteral summary;
  /// What it does, in one or more lines, for its own help.
  llvm::StringLiteral description;
  int (*run)(SubcommandInvocation &invocation);
};

/// One run of a subcommand's entry point: the parser on which it declares its
/// arguments and, once they are parsed, the stream its result goes to, which
/// is standard output or the file of `-o FILE`. The file is written through
/// an `llvm::ToolOutputFile` and kept only when the subcommand succeeds.
class SubcommandInvocation {
public:
  /// The entry point is to run on `args`, the arguments after its name.
  SubcommandInvocation(const Subcommand &subcommand,
                       llvm::ArrayRef<llvm::StringRef> args);
  /// The entry point only declares its arguments, for a help text:
  /// `parseArguments` returns 0 at once.
  explicit SubcommandInvocation(const Subcommand &subcommand);

  ArgumentParser &getParser() { return parser; }

  /// Parses the arguments declared so far, and the common ones, and opens the
  /// output. Returns the exit code the entry point must return at once: 0
  /// after `--help` or when the invocation only collects declarations,
  /// `kUsageErrorExitCode` after a usage error, `kDataErrorExitCode` when the
  /// output file cannot be opened (all reported). Returns nothing when the
  /// subcommand is to run.
  std::optional<int> parseArguments();

  /// The stream the result goes to; valid after `parseArguments` returned
  /// nothing.
  llvm::raw_ostream &getOutput();

  /// Keeps the output file when `exitCode`, returned by the entry point, says
  /// that it succeeded and the file was written without error; removes it
  /// otherwise. Returns the tool's exit code: `exitCode`, or
  /// `kDataErrorExitCode` after reporting a failed write.
  int finish(int exitCode);

private:
  ArgumentParser parser;
  llvm::ArrayRef<llvm::StringRef> args;
  bool onlyDeclaring;
  std::optional<llvm::StringRef> outputPath;
  std::unique_ptr<llvm::ToolOutputFile> outputFile;
};

/// Runs `subcommand` on `args`, the arguments after its name, and returns the
/// tool's exit code.
int runSubcommand(const Subcommand &subcommand,
                  llvm::ArrayRef<llvm::StringRef> args);

/// Prints the help of `subcommand`, as `SUBCOMMAND --help` does.
void printSubcommandHelp(const Subcommand &subcommand, llvm::raw_ostream &os);

/// Prints the synopsis of `subcommand`: its name, its options and its
/// positional arguments, wrapped as `ArgumentParser::printSynopsis` wraps
/// them after a first line indented by `indent`.
void printSubcommandSynopsis(const Subcommand &subcommand,
                             llvm::raw_ostream &os, unsigned indent = 0);

} // namespace korvi::tool

#endif // KORVI_TOOLS_SUBCOMMAND_H
