//===- OptionsCommand.cpp - The 'options' subcommand of korvi-tool --------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `korvi-tool options 'TEXT'` prints the canonical form of the lowering option
// string TEXT. Each faulty item is reported on stderr together with the item
// it concerns, and makes the command exit with 1.
//
//===----------------------------------------------------------------------===//

#include "Commands.h"

#include "korvi/support/LoweringOptions.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/raw_ostream.h"

using namespace korvi::tool;

namespace {
int runOptionsCommand(SubcommandInvocation &invocation) {
  std::optional<llvm::StringRef> text;
  ArgumentParser &parser = invocation.getParser();
  parser.addPositional("TEXT", "the option string, items separated by commas",
                       text);
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;

  // Items are applied one at a time so that each message can name its item;
  // applying them in order gives the same options as parsing the whole text.
  llvm::SmallVector<llvm::StringRef> items;
  text->split(items, ',');
  korvi::LoweringOptions options;
  bool failed = false;
  for (llvm::StringRef item : items) {
    options.parse(item, [&](llvm::Twine message) {
      reportError("option '" + item.trim() + "': " + message);
      failed = true;
    });
  }
  invocation.getOutput() << options.toString() << "\n";
  return failed ? kDataErrorExitCode : 0;
}
} // namespace

const Subcommand korvi::tool::kOptionsSubcommand = {
    "options", "print the canonical lowering options",
    "Prints the canonical form of a lowering option string; each faulty item "
    "is\nreported with the item it concerns.",
    runOptionsCommand};
