//===- CommandLine.h - korvi-tool arguments, inputs, errors -----*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The command-line convention every korvi-tool subcommand follows:
//
//  - A subcommand declares its options and positional arguments with an
//    `ArgumentParser`, which answers `--help` (exit 0) and reports malformed
//    arguments as usage errors (exit `kUsageErrorExitCode`).
//  - Options are `--name VALUE` or `--name=VALUE` (a single dash works too);
//    an argument starting with a dash and anything but a letter, such as "-"
//    or "-4", is positional, and so is every argument after "--".
//  - An error that has no position in an input is printed as
//    "korvi-tool: error: <message>"; an error at a position in an input as
//    "FILE:LINE:COL: error: <message>" followed by the input line and a caret,
//    the way LLVM's tools print them. Data errors exit `kDataErrorExitCode`.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOL_COMMANDLINE_H
#define KORVI_TOOL_COMMANDLINE_H

#include "korvi/support/TextParseError.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvi::tool {

/// The exit code of a usage error.
constexpr int kUsageErrorExitCode = 2;

/// The exit code of input that cannot be read or used.
constexpr int kDataErrorExitCode = 1;

/// Prints "korvi-tool: error: <message>" on stderr.
void reportError(const llvm::Twine &message);

/// Prints "FILE:LINE:COL: error: <message>", the line `lineText` and a caret
/// under column `column` on stderr. `line` and `column` are 1-based. For
/// inputs that are not held in memory as a whole; `InputFile` computes the
/// position itself.
void reportErrorAt(llvm::StringRef fileName, unsigned line, unsigned column,
                   llvm::StringRef lineText, const llvm::Twine &message);

/// An input file read whole into memory, named as errors name it: the path,
/// or "<stdin>" for "-".
class InputFile {
public:
  /// Reads `path`, or standard input for "-". Reports the failure and returns
  /// null if it cannot be read.
  static std::unique_ptr<InputFile> open(llvm::StringRef path);

  /// Holds `text` under the name `name`, for inputs given on the command line.
  InputFile(llvm::StringRef text, llvm::StringRef name);

  llvm::StringRef getBuffer() const;
  llvm::StringRef getName() const;

  /// Reports `message` at the character `at`, which points into the buffer.
  void reportError(const char *at, const llvm::Twine &message) const;
  /// Reports `message` at the byte offset `offset` of the buffer.
  void reportError(size_t offset, const llvm::Twine &message) const;
  /// Reports `message` at the 1-based `line` and `column` of the buffer.
  void reportError(unsigned line, unsigned column,
                   const llvm::Twine &message) const;
  /// Reports `error`: a `korvi::TextParseError` (or one derived from it) at
  /// its position, anything else as an error without one.
  void report(llvm::Error error) const;

private:
  explicit InputFile(std::unique_ptr<llvm::MemoryBuffer> buffer);

  /// Mutable because it builds its line table on the first position query.
  mutable llvm::SourceMgr sourceMgr;
};

/// The options and positional arguments of one subcommand, their help text
/// and their parser. Declarations bind arguments to the caller's variables,
/// which `parse` sets; the variables must outlive the parser.
class ArgumentParser {
public:
  /// `command` is the subcommand's name, `description` one line saying what
  /// it does.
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

private:
  struct Option {
    std::string name;
    std::string valueName; ///< Empty for a flag.
    std::string help;
    std::function<llvm::Error(llvm::StringRef)> handler;
  };
  struct Positional {
    std::string valueName;
    std::string help;
    std::optional<llvm::StringRef> *value;
    bool required;
  };

  const Option *findOption(llvm::StringRef name) const;

  std::string command;
  std::string description;
  llvm::SmallVector<Option> options;
  llvm::SmallVector<Positional> positionals;
};

} // namespace korvi::tool

#endif // KORVI_TOOL_COMMANDLINE_H
