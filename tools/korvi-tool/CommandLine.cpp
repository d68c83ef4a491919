//===- CommandLine.cpp - Arguments, inputs and errors of korvi-tool -------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "CommandLine.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/Format.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/WithColor.h"

using namespace korvi::tool;
using llvm::StringRef;
using llvm::Twine;

// Turns a subcommand's arguments into values in the caller's variables and prints failures on
// stderr. Each declaration stores a handler or a pointer bound to such a variable; parsing walks
// the arguments once, runs the handlers, fills the positionals in declaration order, and yields an
// exit code if the subcommand must stop. Declarations therefore have to come before parsing. Input
// text sits in a source manager as its main buffer, from which pointers, offsets or line and
// column pairs become located diagnostics. Errors without a position go through the plain printer.
void korvi::tool::reportError(const Twine &message) {
  llvm::WithColor::error(llvm::errs(), "korvi-tool") << message << "\n";
}

void korvi::tool::reportErrorAt(StringRef fileName, unsigned line,
                                unsigned column, StringRef lineText,
                                const Twine &message) {
  // The diagnostic needs a source manager, but prints only what it is given.
  llvm::SourceMgr noSources;
  // `SMDiagnostic` counts columns from 0 and adds 1 when printing, so column 5 is passed as 4 and
  // printed as 5 again.
  llvm::SMDiagnostic diagnostic(
      noSources, llvm::SMLoc(), fileName, line, static_cast<int>(column) - 1,
      llvm::SourceMgr::DK_Error, message.str(), lineText, /*Ranges=*/{});
  diagnostic.print(/*ProgName=*/nullptr, llvm::errs());
}

//===----------------------------------------------------------------------===//
// InputFile
//===----------------------------------------------------------------------===//

std::unique_ptr<InputFile> InputFile::open(StringRef path) {
  // `getFileOrSTDIN` itself treats "-" as standard input, so no separate case is needed here.
  llvm::ErrorOr<std::unique_ptr<llvm::MemoryBuffer>> buffer =
      llvm::MemoryBuffer::getFileOrSTDIN(path, /*IsText=*/true);
  if (!buffer) {
    tool::reportError("cannot read '" + path +
                      "': " + buffer.getError().message());
    return nullptr;
  }
  // The constructor taking a buffer is private, so `std::make_unique` could not call it.
  return std::unique_ptr<InputFile>(new InputFile(std::move(*buffer)));
}

// The buffer refers to `text` without copying it, so the characters must outlive this object.
// `text` may be a slice of a longer string, hence no terminator is demanded.
InputFile::InputFile(StringRef text, StringRef name)
    : InputFile(llvm::MemoryBuffer::getMemBuffer(
          text, name, /*RequiresNullTerminator=*/false)) {}

// The first buffer added becomes the main file, which `getBuffer`, `getName` and the line lookup
// rely on. An `InputFile` holds exactly this one.
InputFile::InputFile(std::unique_ptr<llvm::MemoryBuffer> buffer) {
  sourceMgr.AddNewSourceBuffer(std::move(buffer), llvm::SMLoc());
}

StringRef InputFile::getBuffer() const {
  return sourceMgr.getMemoryBuffer(sourceMgr.getMainFileID())->getBuffer();
}

StringRef InputFile::getName() const {
  return sourceMgr.getMemoryBuffer(sourceMgr.getMainFileID())
      ->getBufferIdentifier();
}

// The source manager finds the line by searching for the buffer that contains `at`, so a pointer
// into a copy of the text would not do. One past the last character is still accepted.
void InputFile::reportError(const char *at, const Twine &message) const {
  sourceMgr.PrintMessage(llvm::errs(), llvm::SMLoc::getFromPointer(at),
                         llvm::SourceMgr::DK_Error, message);
}

// An offset past the end is clamped to the end: in a 10-byte buffer, offset 25 is reported at 10.
void InputFile::reportError(size_t offset, const Twine &message) const {
  StringRef buffer = getBuffer();
  reportError(buffer.data() + std::min(offset, buffer.size()), message);
}

void InputFile::reportError(unsigned line, unsigned column,
                            const Twine &message) const {
  llvm::SMLoc loc = sourceMgr.FindLocForLineAndColumn(sourceMgr.getMainFileID(),
                                                      line, column);
  // The lookup gives an invalid location when the line or column does not exist in the buffer; the
  // error is then placed at the end of the input.
  if (!loc.isValid())
    loc = llvm::SMLoc::getFromPointer(getBuffer().end());
  sourceMgr.PrintMessage(llvm::errs(), loc, llvm::SourceMgr::DK_Error, message);
}

// Consumes `error`. Handlers are tried in order, so the specific one must precede the one for
// `ErrorInfoBase`, which takes whatever is left; `handleAllErrors` requires that nothing stays
// unhandled. Joined errors are reported one by one.
void InputFile::report(llvm::Error error) const {
  llvm::handleAllErrors(
      std::move(error),
      [&](const korvi::TextParseError &textError) {
        reportError(textError.getOffset(), textError.getMessage());
      },
      [&](const llvm::ErrorInfoBase &other) {
        tool::reportError(other.message());
      });
}

//===----------------------------------------------------------------------===//
// ArgumentParser
//===----------------------------------------------------------------------===//

namespace {
/// The option `name` as the help spells it: one dash before a single letter
/// (`-D`), two before a word.
std::string spellOption(StringRef name) {
  return (name.size() == 1 ? "-" : "--") + name.str();
}

/// Returns whether `arg` names an option rather than being a value: it
/// starts with one or two dashes and then a letter.
bool isOptionLike(StringRef arg) {
  if (!arg.starts_with("-"))
    return false;
  // For "-4" the rest is "4" and for "-" or "--" it is empty, so none of them counts as an option;
  // "-D" and "--max" do.
  StringRef name = arg.drop_front(arg.starts_with("--") ? 2 : 1);
  return !name.empty() && llvm::isAlpha(name.front());
}
} // namespace

ArgumentParser::ArgumentParser(StringRef command, StringRef description)
    : command(command.str()), description(description.str()) {}

void ArgumentParser::addOption(StringRef name, StringRef valueName,
                               StringRef help,
                               std::function<llvm::Error(StringRef)> handler) {
  options.push_back(
      {name.str(), valueName.str(), help.str(), std::move(handler)});
}

void ArgumentParser::addOption(StringRef name, StringRef valueName,
                               StringRef help,
                               std::optional<StringRef> &value) {
  // `value` becomes a view of the argument's characters, not a copy, so the argument strings must
  // live as long as it is used.
  addOption(name, valueName, help, [&value](StringRef text) {
    value = text;
    return llvm::Error::success();
  });
}

void ArgumentParser::addOption(StringRef name, StringRef valueName,
                               StringRef help, std::optional<uint64_t> &value,
                               uint64_t minimum, uint64_t maximum) {
  addOption(name, valueName, help,
            [&value, minimum, maximum](StringRef text) -> llvm::Error {
              uint64_t number;
              // `getAsInteger` returns true on failure, which includes signs, trailing characters
              // and overflow. The short circuit keeps `number` from being read before it is set.
              if (text.getAsInteger(10, number) || number < minimum ||
                  number > maximum)
                return llvm::createStringError(
                    "needs a number from " + Twine(minimum) + " to " +
                    Twine(maximum) + ", not '" + text + "'");
              value = number;
              return llvm::Error::success();
            });
}

void ArgumentParser::addChoiceOption(StringRef name, StringRef help,
                                     StringRef &value,
                                     llvm::ArrayRef<StringRef> choices) {
  std::string valueName = llvm::join(choices, "|");
  // The handler runs after this call returns, so it keeps its own list. The elements are still
  // views, and the characters of the choices must outlive the parser.
  llvm::SmallVector<StringRef> allowed(choices.begin(), choices.end());
  addOption(name, valueName, help,
            [&value, allowed, valueName](StringRef text) -> llvm::Error {
              const StringRef *choice = llvm::find(allowed, text);
              if (choice == allowed.end())
                return llvm::createStringError("needs one of " + valueName +
                                               ", not '" + text + "'");
              // Stores the declared choice rather than `text`, so the result does not depend on
              // the argument's storage.
              value = *choice;
              return llvm::Error::success();
            });
}

// The empty `valueName` is what marks a flag: `parse` refuses an inline value for it and does not
// consume the next argument.
void ArgumentParser::addFlag(StringRef name, StringRef help, bool &value) {
  options.push_back(
      {name.str(), /*valueName=*/"", help.str(), [&value](StringRef) {
         value = true;
         return llvm::Error::success();
       }});
}

void ArgumentParser::addPositional(StringRef valueName, StringRef help,
                                   std::optional<StringRef> &value,
                                   bool required) {
  positionals.push_back({valueName.str(), help.str(), &value, required});
}

const ArgumentParser::Option *ArgumentParser::findOption(StringRef name) const {
  // The first match wins, so a second option declared under the same name is never reached.
  const Option *option = llvm::find_if(
      options, [&](const Option &candidate) { return candidate.name == name; });
  return option == options.end() ? nullptr : option;
}

// Variables are set as their arguments are met, so those before a faulty argument are already
// changed when an exit code comes back.
std::optional<int> ArgumentParser::parse(llvm::ArrayRef<StringRef> args) {
  size_t nextPositional = 0;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    StringRef arg = args[i];
    // Only the first "--" is dropped; a later one is an ordinary positional.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !isOptionLike(arg)) {
      if (nextPositional == positionals.size())
        return usageError("unexpected argument '" + arg + "'");
      *positionals[nextPositional++].value = arg;
      continue;
    }

    // Splits at the first '=', so "--set=a=b" gives "--set" and "a=b".
    auto [spelled, inlineValue] = arg.split('=');
    StringRef name = spelled.ltrim('-');
    // Checked before the declared options and the required positionals, so help works on an
    // incomplete command line. An earlier faulty argument is still reported first.
    if (name == "help" || name == "h") {
      printHelp(llvm::outs());
      return 0;
    }
    const Option *option = findOption(name);
    if (!option)
      return usageError("unknown option '" + spelled + "'");
    // Tells "--name=", which gives an empty value, from "--name", which takes the next argument.
    bool hasInlineValue = arg.contains('=');
    StringRef value = inlineValue;
    if (option->valueName.empty()) {
      if (hasInlineValue)
        return usageError("option '" + spellOption(name) + "' takes no value");
    } else if (!hasInlineValue) {
      if (i + 1 == args.size())
        return usageError("option '" + spellOption(name) + "' needs a value " +
                          option->valueName);
      // The next argument is taken whatever it looks like: a value option followed by "--help"
      // receives "--help" as its value.
      value = args[++i];
    }
    // The handler's text continues the sentence, as in "option '--n' needs a number from 1 to 8,
    // not '9'".
    if (llvm::Error error = option->handler(value))
      return usageError("option '" + spellOption(name) + "' " +
                        llvm::toString(std::move(error)));
  }
  // Positionals fill from the front, so those from `nextPositional` on are exactly the ones not
  // given.
  for (size_t i = nextPositional; i < positionals.size(); ++i)
    if (positionals[i].required)
      return usageError("missing argument " + positionals[i].valueName);
  return std::nullopt;
}

// Returns the code so that callers can report and leave in one statement.
int ArgumentParser::usageError(const Twine &message) const {
  tool::reportError("'" + command + "': " + message);
  llvm::errs() << "Run 'korvi-tool " << command << " --help' for usage.\n";
  return kUsageErrorExitCode;
}

void ArgumentParser::printHelp(llvm::raw_ostream &os) const {
  os << "USAGE: korvi-tool " << command;
  if (!options.empty())
    os << " [options]";
  for (const Positional &positional : positionals)
    os << (positional.required ? " " : " [") << positional.valueName
       << (positional.required ? "" : "]");
  os << "\n\n" << description << "\n";

  // One column of names, wide enough for the longest, and the help after it.
  auto spell = [](const Option &option) {
    // Used for both measuring and printing, so the column width matches what is printed.
    return spellOption(option.name) +
           (option.valueName.empty() ? "" : " " + option.valueName);
  };
  // Starts from "--help" because that row is printed below without being in `options`; `parse`
  // answers it itself.
  size_t width = std::string("--help").size();
  for (const Positional &positional : positionals)
    width = std::max(width, positional.valueName.size());
  for (const Option &option : options)
    width = std::max(width, spell(option).size());

  if (!positionals.empty()) {
    os << "\nARGUMENTS:\n";
    for (const Positional &positional : positionals)
      os << "  " << llvm::left_justify(positional.valueName, width) << "  "
         << positional.help << "\n";
  }
  os << "\nOPTIONS:\n";
  for (const Option &option : options)
    os << "  " << llvm::left_justify(spell(option), width) << "  "
       << option.help << "\n";
  os << "  " << llvm::left_justify("--help", width) << "  "
     << "print this help and exit\n";
}
