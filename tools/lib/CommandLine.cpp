//===- CommandLine.cpp - Arguments and errors of the tools ---------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "CommandLine.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/Format.h"
#include "llvm/Support/WithColor.h"

#include <cassert>

using namespace korvi::tool;
using llvm::StringRef;
using llvm::Twine;

// Turns a subcommand's declared options and positionals into parsed values, help text and usage
// errors. Declarations come first: every kind of option is reduced to a handler that takes the
// value's text and returns an error or success, and positionals keep a pointer to the caller's
// variable. Parsing then walks the arguments once, calling handlers in command-line order, and
// checks afterwards that nothing required is missing. The caller's variables are bound by
// reference, so they must outlive the parse. Failures are printed on stderr and come back as an
// exit code.
void korvi::tool::reportError(const Twine &message) {
  llvm::WithColor::error(llvm::errs(), "korvi-tool") << message << "\n";
}

StringRef korvi::tool::findNearestName(StringRef name,
                                       llvm::ArrayRef<StringRef> candidates) {
  // The tolerance grows with the name: 4 letters allow one edit, 9 allow three. It is at least 1
  // because edit_distance takes a maximum of 0 to mean no limit.
  unsigned maxDistance = std::max<unsigned>(1, name.size() / 3);
  StringRef nearest;
  // Starts one past the limit, which is also what edit_distance returns for a candidate that is
  // too far away, so such a candidate never passes the strict comparison below. On a tie the
  // earlier candidate stays.
  unsigned nearestDistance = maxDistance + 1;
  for (StringRef candidate : candidates) {
    unsigned distance =
        name.edit_distance(candidate, /*AllowReplacements=*/true,
                           /*MaxEditDistance=*/maxDistance);
    if (distance < nearestDistance) {
      nearest = candidate;
      nearestDistance = distance;
    }
  }
  // Empty when no candidate is near enough; otherwise it refers to the candidate's own characters,
  // not to a copy.
  return nearest;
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
  // A lone "-" leaves an empty name and "-5" starts with a digit, so both count as values.
  StringRef name = arg.drop_front(arg.starts_with("--") ? 2 : 1);
  return !name.empty() && llvm::isAlpha(name.front());
}

/// The width within which synopses wrap, and how much deeper than the first
/// line the lines after it start.
constexpr size_t kSynopsisWidth = 80;
constexpr unsigned kSynopsisContinuationIndent = 6;

/// Returns how an option is written with its value, such as "--margin N".
std::string spellWithValue(StringRef name, StringRef valueName) {
  // An empty value name marks a flag, which is spelled alone.
  return spellOption(name) + (valueName.empty() ? "" : " " + valueName.str());
}
} // namespace

ArgumentParser::ArgumentParser(StringRef command, StringRef description)
    : command(command.str()), description(description.str()) {}

void ArgumentParser::addOption(StringRef name, StringRef valueName,
                               StringRef help,
                               std::function<llvm::Error(StringRef)> handler) {
  // An error from the handler is printed right after "option '--name' ", so its text should
  // continue that sentence, as "needs a number" does.
  options.push_back({name.str(), valueName.str(), help.str(),
                     std::move(handler), /*common=*/false});
}

void ArgumentParser::addOption(StringRef name, StringRef valueName,
                               StringRef help,
                               std::optional<StringRef> &value) {
  addOption(name, valueName, help, [&value](StringRef text) {
    // Refers to the argument's text without copying it. A repeated option overwrites the earlier
    // value.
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
              // getAsInteger returns true on failure, which covers empty text, trailing characters
              // as in "80x", a minus sign and overflow. The caller's variable is then left as it
              // was.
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
  // The handler runs only during the parse, when a braced list passed as `choices` is already
  // gone, so it needs its own copy of the array. The characters of the choices are still the
  // caller's.
  llvm::SmallVector<StringRef> allowed(choices.begin(), choices.end());
  addOption(name, valueName, help,
            [&value, allowed, valueName](StringRef text) -> llvm::Error {
              const StringRef *choice = llvm::find(allowed, text);
              if (choice == allowed.end())
                return llvm::createStringError("needs one of " + valueName +
                                               ", not '" + text + "'");
              value = *choice;
              return llvm::Error::success();
            });
}

void ArgumentParser::addFlag(StringRef name, StringRef help, bool &value) {
  // The empty value name is what tells the parser to reject "--name=value" and to leave the next
  // argument alone.
  options.push_back({name.str(), /*valueName=*/"", help.str(),
                     [&value](StringRef) {
                       value = true;
                       return llvm::Error::success();
                     },
                     /*common=*/false});
}

void ArgumentParser::addCommonOption(StringRef name, StringRef valueName,
                                     StringRef help,
                                     std::optional<StringRef> &value) {
  addOption(name, valueName, help, value);
  // The option just declared is the last one. Common options are left out of the synopsis and
  // listed after "--help".
  options.back().common = true;
}

void ArgumentParser::requireOption(StringRef name) {
  Option *option = llvm::find_if(
      options, [&](const Option &candidate) { return candidate.name == name; });
  // The option has to be declared before it can be made required.
  assert(option != options.end() && "requiring an undeclared option");
  option->required = true;
}

void ArgumentParser::addPositional(StringRef valueName, StringRef help,
                                   std::optional<StringRef> &value,
                                   bool required) {
  // Positionals are filled in the order of their declaration, so an optional one takes its
  // argument before any declared after it.
  positionals.push_back({valueName.str(), help.str(), &value, required});
}

const ArgumentParser::Option *ArgumentParser::findOption(StringRef name) const {
  // Names are stored without dashes and must match exactly. The returned pointer is good only
  // until another option is added.
  const Option *option = llvm::find_if(
      options, [&](const Option &candidate) { return candidate.name == name; });
  return option == options.end() ? nullptr : option;
}

int ArgumentParser::unknownOption(StringRef spelled) const {
  // "help" is handled by the parser itself and is not among the declared options, so it is added
  // here to be suggested too.
  llvm::SmallVector<StringRef> names = {"help"};
  for (const Option &option : options)
    names.push_back(option.name);
  StringRef nearest = findNearestName(spelled.ltrim('-'), names);
  if (nearest.empty())
    return usageError("unknown option '" + spelled + "'");
  return usageError("unknown option '" + spelled + "'; did you mean '" +
                    spellOption(nearest) + "'?");
}

std::optional<int> ArgumentParser::parse(llvm::ArrayRef<StringRef> args) {
  // Holds addresses of elements of `options`, so handlers must not declare options while the parse
  // runs.
  llvm::SmallPtrSet<const Option *, 8> given;
  size_t nextPositional = 0;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    StringRef arg = args[i];
    // Only the first "--" is dropped; a second one is an ordinary positional.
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

    // Splits at the first '=' only: "--assume=a=b" has the value "a=b".
    auto [spelled, inlineValue] = arg.split('=');
    // All leading dashes go, so "-margin" and "--margin" name the same option.
    StringRef name = spelled.ltrim('-');
    // Tells "--margin=", which gives an empty value, from "--margin", which takes the next
    // argument.
    bool hasInlineValue = arg.contains('=');
    if (name == "help" || name == "h") {
      if (hasInlineValue)
        return usageError("option '" + spelled + "' takes no value");
      // Help ends the parse at once, before the checks for missing arguments, but a faulty
      // argument ahead of it is still reported first.
      printHelp(llvm::outs());
      return 0;
    }
    const Option *option = findOption(name);
    if (!option)
      return unknownOption(spelled);
    std::string optionName = spellOption(name);
    StringRef value = inlineValue;
    if (option->valueName.empty()) {
      if (hasInlineValue)
        return usageError("option '" + optionName + "' takes no value");
    } else if (!hasInlineValue) {
      if (i + 1 == args.size())
        return usageError("option '" + optionName + "' needs a value " +
                          option->valueName);
      // The next argument is taken whatever it looks like, so values such as "-3" work, and in
      // "--margin --help" the value is "--help".
      value = args[++i];
    }
    if (llvm::Error error = option->handler(value))
      return usageError("option '" + optionName + "' " +
                        llvm::toString(std::move(error)));
    given.insert(option);
  }
  // Positionals before `nextPositional` have been filled; the rest got no argument.
  for (size_t i = nextPositional; i < positionals.size(); ++i)
    if (positionals[i].required)
      return usageError("missing argument " + positionals[i].valueName);
  for (const Option &option : options)
    if (option.required && !given.contains(&option))
      return usageError("missing option " +
                        spellWithValue(option.name, option.valueName));
  // No exit code means the subcommand should go on; help returns 0 and errors a nonzero code.
  return std::nullopt;
}

// Returns the exit code so that callers can report and leave in one statement.
int ArgumentParser::usageError(const Twine &message) const {
  tool::reportError("'" + command + "': " + message);
  llvm::errs() << "Run 'korvi-tool " << command << " --help' for usage.\n";
  return kUsageErrorExitCode;
}

void ArgumentParser::printSynopsis(llvm::raw_ostream &os,
                                   unsigned indent) const {
  // An option and its value form one word, so a line break never separates them.
  llvm::SmallVector<std::string> words;
  for (const Option &option : options) {
    if (option.common)
      continue;
    std::string spelled = spellWithValue(option.name, option.valueName);
    words.push_back(option.required ? spelled : "[" + spelled + "]");
  }
  for (const Positional &positional : positionals)
    words.push_back(positional.required ? positional.valueName
                                        : "[" + positional.valueName + "]");

  os << command;
  // The first line's indent is not written here: `os` is expected to stand at column `indent`
  // already.
  size_t column = indent + command.size();
  for (const std::string &word : words) {
    // The 1 is the blank before the word. At column 70 the ten characters of "[--seed N]" would
    // end at 81, so they move to the next line. A word too long for any line is still written
    // whole.
    if (column + 1 + word.size() > kSynopsisWidth) {
      os << "\n";
      os.indent(indent + kSynopsisContinuationIndent);
      column = indent + kSynopsisContinuationIndent;
    } else {
      os << " ";
      ++column;
    }
    os << word;
    column += word.size();
  }
}

void ArgumentParser::printHelp(llvm::raw_ostream &os) const {
  os << "USAGE: korvi-tool " << command;
  // Common options alone do not bring up "[options]".
  if (llvm::any_of(options,
                   [](const Option &option) { return !option.common; }))
    os << " [options]";
  for (const Positional &positional : positionals)
    os << (positional.required ? " " : " [") << positional.valueName
       << (positional.required ? "" : "]");
  os << "\n\n" << description << "\n";

  // One column of names, wide enough for the longest, and the help after it.
  size_t width = std::string("--help").size();
  for (const Positional &positional : positionals)
    width = std::max(width, positional.valueName.size());
  for (const Option &option : options)
    width =
        std::max(width, spellWithValue(option.name, option.valueName).size());
  auto printOption = [&](StringRef spelled, StringRef help) {
    // Pads short names to `width`, which was taken over all names, so the help texts line up.
    os << "  " << llvm::left_justify(spelled, width) << "  " << help << "\n";
  };

  if (!positionals.empty()) {
    os << "\nARGUMENTS:\n";
    for (const Positional &positional : positionals)
      printOption(positional.valueName, positional.help);
  }
  os << "\nOPTIONS:\n";
  // The subcommand's own options come first, then "--help", then the common ones.
  for (const Option &option : options)
    if (!option.common)
      printOption(spellWithValue(option.name, option.valueName), option.help);
  printOption("--help", "print this help and exit");
  for (const Option &option : options)
    if (option.common)
      printOption(spellWithValue(option.name, option.valueName), option.help);
}
