//===- Subcommand.cpp - Declaring and running korvi-tool subcommands ------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "Subcommand.h"

#include "llvm/Support/FileSystem.h"

using namespace korvi::tool;
using llvm::StringRef;

namespace {
/// Returns whether an entry point's exit code says that it failed.
bool isFailure(int exitCode) {
  // The SAT answers 10 and 20 are results, not failures, so the test is against the two error
  // codes and not against 0.
  return exitCode == kDataErrorExitCode || exitCode == kUsageErrorExitCode;
}
} // namespace

SubcommandInvocation::SubcommandInvocation(const Subcommand &subcommand,
                                           llvm::ArrayRef<StringRef> args)
    : parser(subcommand.name, subcommand.description), args(args),
      onlyDeclaring(false) {
  // Declared before the entry point adds its own arguments; `parseArguments` reads `outputPath`
  // once parsing has filled it.
  parser.addCommonOption("o", "FILE",
                         "write the result to FILE, kept only on success",
                         outputPath);
}

SubcommandInvocation::SubcommandInvocation(const Subcommand &subcommand)
    : SubcommandInvocation(subcommand, {}) {
  // Set in the body because a delegating constructor cannot also initialize members, and the other
  // constructor has just set it to false.
  onlyDeclaring = true;
}

std::optional<int> SubcommandInvocation::parseArguments() {
  // Answering 0 makes the entry point return before doing any work, while its declarations stay in
  // `parser` for the help printers.
  if (onlyDeclaring)
    return 0;
  if (std::optional<int> exitCode = parser.parse(args))
    return exitCode;
  if (!outputPath)
    return std::nullopt;
  std::error_code error;
  // Opened only after the arguments parsed, so a usage error or `--help` leaves an existing FILE
  // untouched.
  outputFile = std::make_unique<llvm::ToolOutputFile>(*outputPath, error,
                                                      llvm::sys::fs::OF_None);
  if (error) {
    reportError("cannot write '" + *outputPath + "': " + error.message());
    return kDataErrorExitCode;
  }
  return std::nullopt;
}

llvm::raw_ostream &SubcommandInvocation::getOutput() {
  return outputFile ? outputFile->os() : llvm::outs();
}

int SubcommandInvocation::finish(int exitCode) {
  if (!outputFile)
    return exitCode;
  llvm::raw_fd_ostream &os = outputFile->os();
  if (isFailure(exitCode)) {
    // The file goes with `outputFile`; a write error no longer matters.
    os.clear_error();
    return exitCode;
  }
  // Output is buffered, so a full disk may show only at this flush; `has_error` has to be asked
  // afterwards.
  os.flush();
  if (os.has_error()) {
    reportError("cannot write '" + *outputPath + "': " + os.error().message());
    // The error is reported by now; left pending, it would make the stream's destructor abort with
    // a fatal error.
    os.clear_error();
    return kDataErrorExitCode;
  }
  // Without this call `ToolOutputFile` deletes the file on destruction, which is how the failing
  // paths above discard it.
  outputFile->keep();
  return exitCode;
}

int korvi::tool::runSubcommand(const Subcommand &subcommand,
                               llvm::ArrayRef<StringRef> args) {
  SubcommandInvocation invocation(subcommand, args);
  return invocation.finish(subcommand.run(invocation));
}

void korvi::tool::printSubcommandHelp(const Subcommand &subcommand,
                                      llvm::raw_ostream &os) {
  SubcommandInvocation invocation(subcommand);
  // The returned code is ignored: the call is made only for the declarations it leaves on the
  // parser.
  subcommand.run(invocation);
  invocation.getParser().printHelp(os);
}

void korvi::tool::printSubcommandSynopsis(const Subcommand &subcommand,
                                          llvm::raw_ostream &os,
                                          unsigned indent) {
  SubcommandInvocation invocation(subcommand);
  subcommand.run(invocation);
  invocation.getParser().printSynopsis(os, indent);
}
