//===- CommandLine.h - Arguments and errors of the tools --------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The command-line convention every korvi-tool subcommand follows:
//
//  - A subcommand declares its options and positional arguments with an
//    `ArgumentParser`, which answers `--help` (exit 0) and reports malformed
//    arguments as usage errors (exit `kUsageErrorExitCode`). An unknown
//    option gets the nearest declared one as a suggestion.
//  - Options are `--name VALUE` or `--name=VALUE` (a single dash works too,
//    and is how one-letter options such as `-o` are written); an argument
//    starting with a dash and anything but a letter, such as "-" or "-4", is
//    positional, and so is every argument after "--".
//  - An error that has no position in an input is printed as
//    "korvi-tool: error: <message>"; an error at a position in an input as
//    "FILE:LINE:COL: error: <message>" followed by the input line and a caret
//    (InputFile.h). Data errors exit `kDataErrorExitCode`.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOLS_COMMANDLINE_H
#define KORVI_TOOLS_COMMANDLINE_H

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace korvi::tool {

/// The exit code of a usage error.
constexpr int kUsageErrorExitCode = 2;

/// The exit code of input that cannot be read or used.
constexpr int kDataErrorExitCode = 1;

/// Prints "korvi-tool: error: <message>" on stderr.
void reportError(const llvm::Twine &message);

/// Returns the one of `candidates` nearest to `name` by edit distance, or an
/// empty string when none is near enough to be what was meant (at most a
/// third of `name`'s length apart, and at least one edit allowed).
llvm::StringRef findNearestName(llvm::StringRef name,
                                llvm::ArrayRef<llvm::StringRef> candidates);

/// The options and positional arguments of one subcommand, their help text
/// and their parser. Declarations bind arguments to the caller's variables,
/// which `parse` sets; the variables must outlive the parser.
///
/// Common options are those every subcommand takes (such as `-o FILE`): the
/// help lists them after `--help`, and the usage line and the synopsis leave
/// them out.
class ArgumentParser {
public:
  /// `command` is the subcommand's name, `description` what it does, in one
  /// or more lines.
  ArgumentParser(llvm::StringRef command, llvm::StringRef description);

  /// Declares `--name VALUE`: `parse` sets `value` to the last value given.
  void addOption(llvm::StringRef name, llvm::StringRef valueName,
                 llvm::StringRef help, std::optional<llvm::StringRef> &value);
  /// Declares `--name N` for a decimal number from `minimum` to `maximum`:
  /// `parse` sets `value` to the last number given.
  void addOption(llvm::StringRef name, llvm::StringRef valueName,
                 llvm::StringRef help, std::optional<uint64_t> &value,
                 uint64_t minimum, uint64_t maximum);
  /// Declares `--name CHOICE` for one of `choices`; `value` keeps its initial
  /// value when the option is not given.
  void addChoiceOption(llvm::StringRef name, llvm::StringRef help,
                       llvm::StringRef &value,
                       llvm::ArrayRef<llvm::StringRef> choices);
  /// Declares `--name VALUE` whose value `parse` hands to `handler`; an error
  /// from it is reported as a usage error of the option.
  void addOption(llvm::StringRef name, llvm::StringRef valueName,
                 llvm::StringRef help,
                 std::function<llvm::Error(llvm::StringRef)> handler);
  /// Declares the flag `--name`.
  void addFlag(llvm::StringRef name, llvm::StringRef help, bool &value);
  /// Declares the common option `-name VALUE` (or `--name VALUE`): `parse`
  /// sets `value` to the last value given.
  void addCommonOption(llvm::StringRef name, llvm::StringRef valueName,
                       llvm::StringRef help,
                       std::optional<llvm::StringRef> &value);
  /// Makes the option `name`, declared before, one that must be given.
  void requireOption(llvm::StringRef name);
  /// Declares the next positional argument. A required one must be given; an
  /// optional one may be left out if no later one is given.
  void addPositional(llvm::StringRef valueName, llvm::StringRef help,
                     std::optional<llvm::StringRef> &value,
                     bool required = true);

  /// Parses `args`, the arguments after the subcommand's name. Returns
  /// nothing if the subcommand should run; otherwise the exit code it must
  /// return: 0 after printing the help for `--help`, `kUsageErrorExitCode`
  /// after reporting a usage error.
  std::optional<int> parse(llvm::ArrayRef<llvm::StringRef> args);

  /// Reports a usage error of this subcommand and returns
  /// `kUsageErrorExitCode`.
  int usageError(const llvm::Twine &message) const;

  /// Prints the usage line, the description and every argument.
  void printHelp(llvm::raw_ostream &os) const;

  /// Prints the subcommand's name, its options other than the common ones
  /// (in brackets unless required) and its positional arguments, such as
  /// "sat [--assume LITS] FILE". The caller has written the first line's
  /// `indent` columns; the synopsis wraps before column 80, and its further
  /// lines start 6 columns deeper. No newline follows the last line.
  void printSynopsis(llvm::raw_ostream &os, unsigned indent = 0) const;

private:
  struct Option {
    std::string name;
    std::string valueName; ///< Empty for a flag.
    std::string help;
    std::function<llvm::Error(llvm::StringRef)> handler;
    bool common;
    bool required = false;
  };
  struct Positional {
    std::string valueName;
    std::string help;
    std::optional<llvm::StringRef> *value;
    bool required;
  };

  const Option *findOption(llvm::StringRef name) const;
  /// Reports the unknown option `spelled` with the nearest known one.
  int unknownOption(llvm::StringRef spelled) const;

  std::string command;
  std::string description;
  llvm::SmallVector<Option> options;
  llvm::SmallVector<Positional> positionals;
};

} // namespace korvi::tool

#endif // KORVI_TOOLS_COMMANDLINE_H
